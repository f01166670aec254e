// HMAC-SHA-256 (RFC 2104, FIPS 180-4), computed at once: the record's seal, read as the page
// loads, when the browser's own crypto.subtle would answer only later, and not at all on a page
// served over plain http.

const K = Uint32Array.from([
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
]);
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
    const h = Uint32Array.from([0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19]);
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
