// The scripts' linter: the page's modules, its worker, the tests, the bench and the docs' script.
// Run from the root with the tests' own packages: tests/web/node_modules/.bin/eslint .
import js from "./tests/web/node_modules/@eslint/js/src/index.js";
import globals from "./tests/web/node_modules/globals/index.js";

export default [
    { ignores: ["build/**", "**/node_modules/**", "corpus/**"] },
    js.configs.recommended,
    {
        files: ["**/*.mjs", "**/*.js"],
        languageOptions: {
            ecmaVersion: 2023,
            sourceType: "module",
            globals: { ...globals.browser, ...globals.node },
        },
        rules: {
            "max-len": ["error", { code: 120, ignoreUrls: true, ignoreStrings: true, ignoreTemplateLiterals: true, ignoreRegExpLiterals: true }],
            complexity: ["error", 20],
            "max-depth": ["error", 4],
            "no-unused-vars": ["error", { argsIgnorePattern: "^_", varsIgnorePattern: "^_" }],
            eqeqeq: "error",
            "prefer-const": "error",
            "no-var": "error",
        },
    },
    // The worker runs as a classic script in its own global scope.
    {
        files: ["web/forca-sw.js"],
        languageOptions: { sourceType: "script", globals: { ...globals.serviceworker } },
    },
];
