// Runs a test program built with emscripten for the web (-sENVIRONMENT=web -sEXPORT_ES6
// -sMODULARIZE) under Node: the module is given its .wasm's bytes, as the page gives them, and
// the program's exit status becomes Node's. A program that aborts or throws fails.
//   node run_wasm.mjs PROGRAM.mjs
import { readFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

const program = process.argv[2];
const wasmBinary = await readFile(program.replace(/\.mjs$/, '.wasm'));
const { default: createModule } = await import(pathToFileURL(program).href);
let status;
const ended = (code) => {
    status ??= code;
};
const module = await createModule({
    wasmBinary,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    onExit: ended,
    quit: (code, error) => {
        if (error && error.name !== 'ExitStatus') console.error(String(error));
        ended(code);
    },
    onAbort: (what) => {
        console.error(`aborted: ${what}`);
        ended(1);
    },
});
try {
    ended(module.callMain([]));
} catch (thrown) {
    if (!(thrown && thrown.name === 'ExitStatus')) {
        console.error(String(thrown));
        ended(1);
    }
}
process.exitCode = status ?? 1;
