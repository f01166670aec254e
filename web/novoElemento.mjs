// A new element `tag` of the page, with the properties `propriedades`. The page makes them at
// seventeen places: the bundle calls this by a name of a letter or two, where it would spell out
// document.createElement each time, and stays within its size.
export const novoElemento = (tag, propriedades) => Object.assign(document.createElement(tag), propriedades);
