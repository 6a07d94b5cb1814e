// Runs the core's tests built with emscripten for the web (-sENVIRONMENT=web -sEXPORT_ES6
// -sMODULARIZE) under Node's test runner: each CORE_TEST of the program, the same table as the
// native run, is one test, run in a module of its own that is given its .wasm's bytes, as the
// page gives them. A test that fails a check, aborts or throws fails.
//   node run_wasm.mjs PROGRAM.mjs
import test from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { pathToFileURL } from 'node:url';

const program = process.argv[2];
const wasmBinary = await readFile(program.replace(/\.mjs$/, '.wasm'));
const { default: createModule } = await import(pathToFileURL(program).href);

// Runs the program with args; resolves to its exit status and what it printed.
async function run(args) {
    const lines = [];
    let status;
    const ended = (code) => {
        status ??= code;
    };
    const module = await createModule({
        wasmBinary,
        print: (line) => lines.push(line),
        printErr: (line) => lines.push(line),
        onExit: ended,
        quit: (code, error) => {
            if (error && error.name !== 'ExitStatus') lines.push(String(error));
            ended(code);
        },
        onAbort: (what) => {
            lines.push(`aborted: ${what}`);
            ended(1);
        },
    });
    try {
        ended(module.callMain(args));
    } catch (thrown) {
        if (!(thrown && thrown.name === 'ExitStatus')) {
            lines.push(String(thrown));
            ended(1);
        }
    }
    return { status: status ?? 1, output: lines.join('\n') };
}

const listed = await run(['--list']);
assert.equal(listed.status, 0, listed.output);
const names = listed.output.split('\n').filter(Boolean);
assert.ok(names.length > 0, 'the program lists no tests');

for (const name of names) {
    test(name, async () => {
        const { status, output } = await run([name]);
        assert.equal(status, 0, output);
    });
}
