import { chromium } from "playwright-core";
const b = await chromium.launch({ executablePath: "/usr/bin/chromium" });
const url = "file://" + process.argv[2];
for (const [w, h, m] of [[1280, 800, false], [360, 640, true], [640, 360, true], [1920,1080,false],[768,1024,true],[320,568,true]]) {
  const c = await b.newContext({ viewport: { width: w, height: h }, isMobile: m, hasTouch: m, colorScheme: process.argv[3] ?? "light" });
  const p = await c.newPage();
  await p.goto(url);
  await p.waitForFunction(() => window.forca?.esperando);
  for (const l of ["2", "a", "e", "o", "k", "z"]) { await p.fill("#linha", l); await p.press("#linha", "Enter"); await p.waitForTimeout(50); }
  await p.screenshot({ path: `/tmp/shots/${w}x${h}.png` });
  const m2 = await p.evaluate(() => ({ sh: document.documentElement.scrollHeight, ih: innerHeight, d: document.getElementById("desenho").getBoundingClientRect().height, w: getComputedStyle(document.getElementById("mascara")).fontSize }));
  console.log(w, h, JSON.stringify(m2));
  await c.close();
}
await b.close();
