// HMAC-SHA-256 (RFC 2104, FIPS 180-4), computed at once: the record's seal, read as the page
// loads, when the browser's own crypto.subtle would answer only later, and not at all on a page
// served over plain http.

// The constants, as FIPS 180-4 defines them: the first 32 bits of the fractions of the cube roots
// of the first 64 primes (K) and of the square roots of the first 8 (H). Computed, exactly in
// doubles, in place of 72 numbers written out: the page is lighter for it.
const PRIMOS = [];
for (let n = 2; PRIMOS.length < 64; n += 1) {
    if (PRIMOS.every((primo) => n % primo)) {
        PRIMOS.push(n);
    }
}
const fracao = (raiz) => ((raiz - Math.floor(raiz)) * 2 ** 32) >>> 0;
const K = Uint32Array.from(PRIMOS, (primo) => fracao(Math.cbrt(primo)));
const H = Uint32Array.from(PRIMOS.slice(0, 8), (primo) => fracao(Math.sqrt(primo)));
const BLOCO = 64;  // bytes

// Each rotation right is written out in the loops: a call for each would be most of the time.
// The SHA-256 of `bytes`.
export function sha256(bytes) {
    const tamanho = bytes.length;
    const blocos = Math.ceil((tamanho + 9) / BLOCO);
    const dados = new Uint8Array(blocos * BLOCO);
    dados.set(bytes);
    dados[tamanho] = 0x80;
    const vista = new DataView(dados.buffer);
    vista.setUint32(dados.length - 8, Math.floor(tamanho / 2 ** 29));
    vista.setUint32(dados.length - 4, (tamanho * 8) >>> 0);
    const h = H.slice();
    const w = new Uint32Array(64);
    for (let inicio = 0; inicio < dados.length; inicio += BLOCO) {
        for (let i = 0; i < 16; i += 1) {
            w[i] = vista.getUint32(inicio + 4 * i);
        }
        for (let i = 16; i < 64; i += 1) {
            const x = w[i - 15];
            const y = w[i - 2];
            const s0 = ((x >>> 7) | (x << 25)) ^ ((x >>> 18) | (x << 14)) ^ (x >>> 3);
            const s1 = ((y >>> 17) | (y << 15)) ^ ((y >>> 19) | (y << 13)) ^ (y >>> 10);
            w[i] = (w[i - 16] + s0 + w[i - 7] + s1) >>> 0;
        }
        let [a, b, c, d, e, f, g, k] = h;
        for (let i = 0; i < 64; i += 1) {
            const s1 = ((e >>> 6) | (e << 26)) ^ ((e >>> 11) | (e << 21)) ^ ((e >>> 25) | (e << 7));
            const t1 = (k + s1 + ((e & f) ^ (~e & g)) + K[i] + w[i]) >>> 0;
            const s0 = ((a >>> 2) | (a << 30)) ^ ((a >>> 13) | (a << 19)) ^ ((a >>> 22) | (a << 10));
            const t2 = (s0 + ((a & b) ^ (a & c) ^ (b & c))) >>> 0;
            k = g;
            g = f;
            f = e;
            e = (d + t1) >>> 0;
            d = c;
            c = b;
            b = a;
            a = (t1 + t2) >>> 0;
        }
        const fim = [a, b, c, d, e, f, g, k];
        for (let i = 0; i < 8; i += 1) {
            h[i] = (h[i] + fim[i]) >>> 0;
        }
    }
    const resumo = new Uint8Array(32);
    const saida = new DataView(resumo.buffer);
    for (let i = 0; i < 8; i += 1) {
        saida.setUint32(4 * i, h[i]);
    }
    return resumo;
}

const utf8 = new TextEncoder();
export const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0")).join("");

// The HMAC-SHA-256 of the text `mensagem` under the text `chave`, in hex.
export function selar(chave, mensagem) {
    let bytes = utf8.encode(chave);
    if (bytes.length > BLOCO) {
        bytes = sha256(bytes);
    }
    const preenchida = new Uint8Array(BLOCO);
    preenchida.set(bytes);
    const com = (padrao, resto) => {
        const junto = new Uint8Array(BLOCO + resto.length);
        for (let i = 0; i < BLOCO; i += 1) {
            junto[i] = preenchida[i] ^ padrao;
        }
        junto.set(resto, BLOCO);
        return junto;
    };
    return hex(sha256(com(0x5c, sha256(com(0x36, utf8.encode(mensagem))))));
}
