// What a key pressed in the field means beyond typing, with no DOM: Ctrl-D, as at a console, ends
// the input on an empty line and otherwise sends the line typed so far, without a line end. Not
// while an input method composes (a keydown during composition, or the 229 that some browsers
// give for it): the field's text is not yet the player's.

export function ehCtrlD({ key, ctrlKey, altKey, metaKey, isComposing, keyCode }) {
    if (isComposing || keyCode === 229) {
        return false;
    }
    return ctrlKey && !altKey && !metaKey && (key === "d" || key === "D");
}
