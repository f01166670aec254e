// The board above the transcript, and the keys below it (teclas.mjs): a view of what lerDialogo
// read, never a second source, as vistaDoQuadro.mjs decides it. The drawing gains a part for each
// error, the mask shows the word as the game last showed it, the errors stand under it, and a card
// says each end; the rules have a card of their own. A miss, a found letter and a won word move a
// little (movimento.mjs), never in the way of the next tap.

import { leituraDoQuadro } from "./fala.mjs";
import { animar } from "./movimento.mjs";
import { novoElemento } from "./novoElemento.mjs";
import { porId } from "./porId.mjs";
import { reservaDe, vistaDoQuadro } from "./vistaDoQuadro.mjs";

// Each text of the board is written only when it changes: a write the same costs a layout.
function escrever(elemento, texto) {
    if (elemento.textContent !== texto) {
        elemento.textContent = texto;
    }
}

// The board, and its keys `teclas` (criarTeclas).
export function criarQuadro(teclas) {
    const desenho = porId("desenho");
    // The word and the misses, which the board draws for the eye alone, as its region's text.
    const leitura = porId("leitura");
    const partes = [...desenho.querySelectorAll(".parte")];
    const mascara = porId("mascara");
    const placar = porId("placar");
    const situacao = porId("situacao");
    const reserva = porId("reserva");
    const erros = porId("erros");
    const rodada = porId("rodada");
    const regras = porId("regras");
    const livre = porId("livre");
    const sessao = porId("sessao");
    const resumo = porId("resumo");
    let palavraMostrada = null;
    let regrasMostradas = null;
    let anterior = null;     // the view last shown
    let rodadaMostrada = 0;  // the round whose word was last first shown, in this run

    // The word's cells; gives those of letters found since `antes`, the view before, in its round.
    function mostrarMascara({ celulas, fim }, antes) {
        const mostrada = `${celulas.map(({ letra, tipo }) => letra + tipo).join()} ${fim}`;
        if (mostrada === palavraMostrada) {
            return [];
        }
        palavraMostrada = mostrada;
        mascara.textContent = "";
        mascara.style.setProperty("--letras", Math.max(celulas.length, 5));
        mascara.className = fim ?? "";
        const achadas = [];
        celulas.forEach(({ letra, tipo }, i) => {
            const lugar = mascara.appendChild(novoElemento("span"));
            lugar.textContent = letra;
            lugar.className = tipo;
            if (tipo === "achada" && antes?.celulas[i]?.tipo === "oculta") {
                achadas.push(lugar);
            }
        });
        return achadas;
    }

    function mostrarErros({ contagem, marcas, ultima }) {
        // Gone from sight, its room and last text kept, so that the drawing keeps its size at the end.
        erros.classList.toggle("vazio", !contagem);
        if (contagem) {
            const [lugarDasMarcas, texto, resposta] = erros.children;
            escrever(texto, contagem);
            escrever(lugarDasMarcas, marcas);
            escrever(resposta, ultima);
        }
    }

    function mostrarRegras(linhas) {
        const mostradas = linhas?.join("\n") ?? null;
        if (mostradas === regrasMostradas) {
            return;
        }
        regrasMostradas = mostradas;
        regras.hidden = !linhas;
        regras.parentElement.classList.toggle("com-regras", Boolean(linhas));
        if (linhas) {
            const [titulo, texto] = regras.children;
            titulo.textContent = linhas[0];
            texto.textContent = linhas.slice(1).join("\n");
        }
    }

    // What moved since the view before, `antes` (`daRodada` if of the same round): the parts drawn
    // in and the word shaken at a miss, the letters found landing, the won word and every word
    // celebrated.
    function mover(vista, antes, daRodada, achadas) {
        if (!antes) {
            return;
        }
        if (daRodada && vista.erros > daRodada.erros && !vista.fim) {
            partes.slice(daRodada.erros, vista.erros).forEach((parte) => animar(parte, "parte"));
            animar(mascara, "errou");
        }
        achadas.forEach((lugar, i) => animar(lugar, "achada", i * 40));
        if (vista.fim === "vitoria" && antes.fim !== "vitoria") {
            [...mascara.children].forEach((lugar, i) => animar(lugar, "vitoria", i * 60));
        }
        if (vista.livre && !antes.livre) {
            animar(livre, "livre");
        }
    }

    function mostrarSituacao({ situacao: { texto, tipo }, placar: segunda, sessao: figuras }) {
        escrever(situacao, texto);
        situacao.className = tipo;
        escrever(placar, segunda);
        escrever(resumo, figuras);
        sessao.hidden = !figuras;
        // An end's card takes the errors' place.
        rodada.classList.toggle("com-fim", Boolean(texto));
    }

    // The run's dialogue as it now stands (execucao.mjs), as lerDialogo read it; with `terminada`,
    // the run has ended: the board keeps its last picture, says that a session under way ended,
    // and no key means anything. `estatisticas`, the figures of a session's end card (resumoDe).
    function mostrar({ dialogo, terminada = false, estatisticas = null }) {
        const vista = vistaDoQuadro(dialogo, false, estatisticas);
        const antes = anterior;
        anterior = vista;
        // A new round, found here alone: its word first shown since the run began.
        if (vista.rodada === 0) {
            rodadaMostrada = 0;
        }
        const nova = vista.celulas.length > 0 && vista.rodada !== rodadaMostrada;
        if (nova) {
            rodadaMostrada = vista.rodada;
        }
        const daRodada = antes?.rodada === vista.rodada ? antes : null;
        desenho.setAttribute("aria-label", vista.livre ? "Livre!" : `Erros: ${vista.erros} de ${vista.maximo}`);
        escrever(leitura, leituraDoQuadro(vista));
        partes.forEach((parte, i) => parte.classList.toggle("mostrada", i < vista.erros));
        // An SVG element has no `hidden` property, only the attribute.
        livre.toggleAttribute("hidden", !vista.livre);
        const achadas = mostrarMascara(vista, daRodada);
        mostrarErros(vista);
        mostrarSituacao(vista);
        mostrarRegras(vista.regras);
        mover(vista, antes, daRodada, achadas);
        teclas.mostrar(vista, { nova });
        // A new round keeps room for its longest end, so that the drawing keeps its size at the end.
        if (nova) {
            const [primeira, segunda, figuras] = reservaDe(dialogo);
            const [lugarDaPrimeira, lugarDaSegunda, lugarDasFiguras] = reserva.children;
            lugarDaPrimeira.textContent = primeira;
            lugarDaSegunda.textContent = segunda;
            lugarDasFiguras.firstChild.textContent = figuras;
        }
        if (terminada) {
            teclas.terminar();
            mostrarSituacao(vistaDoQuadro(dialogo, true, estatisticas));
            mostrarRegras(null);
            livre.toggleAttribute("hidden", true);
        }
    }

    return { mostrar };
}
