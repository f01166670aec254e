// `ouvinte` called on each event `tipo` at `alvo`, with addEventListener's `opcoes`. The page
// listens at twenty-odd places: the bundle calls this by a name of a letter or two, where it would
// spell out addEventListener each time, and stays within its size.
export const ouvir = (alvo, tipo, ouvinte, opcoes) => alvo.addEventListener(tipo, ouvinte, opcoes);
