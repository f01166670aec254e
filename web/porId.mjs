// The page's element of id `id`: the page asks for thirty of them, and one short name for the
// call keeps the bundle within its size.
export const porId = (id) => document.getElementById(id);
