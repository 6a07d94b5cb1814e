// QOB's page in headless Chromium: its weight, its load to the moment it is ready for a ROM
// against a bare page that loads the core alone, and a name's SAVE to its confirmation. Prints
// the figures and their goals; fails only when the benchmark itself cannot run.
//   node bench/web_page.mjs [--brief] [--loads N] [--edits N] [--build DIR]
// Needs the page built (bash tools/web build: build-wasm/site), playwright-core installed
// (cd tests/web && npm ci), Debian's Chromium, and the synthetic ROM maker of the Linux build
// (DIR/tests/make_synthetic_rom, DIR being build unless told).
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { copyFile, mkdir, mkdtemp, readFile, readdir, rm, statfs, writeFile } from 'node:fs/promises';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { constants, gzipSync } from 'node:zlib';
import { serveFolder } from '../tools/serve-web.mjs';

const root = resolve(fileURLToPath(new URL('..', import.meta.url)));
const site = join(root, 'build-wasm', 'site');
const chromiumPath = '/usr/bin/chromium';

const kWeightGoal = 150; // KB (1000 bytes), gzipped
const kLoadGoal = 1.2; // the page's median against the bare page's
const kEditGoal = 20; // ms, median
const kNames = ['BENCHLEFT', 'SAVED'];

// ---- options

function parseOptions(args) {
    const options = { brief: false, loads: 15, edits: 21, build: join(root, 'build') };
    const count = (value, name) => {
        const n = Number(value);
        if (!Number.isInteger(n) || n < 1) throw new Error(`${name} takes a whole number above 0`);
        return n;
    };
    for (let i = 0; i < args.length; ++i) {
        const arg = args[i];
        if (arg === '--brief') options.brief = true;
        else if (arg === '--loads') options.loads = count(args[++i], arg);
        else if (arg === '--edits') options.edits = count(args[++i], arg);
        else if (arg === '--build') options.build = resolve(args[++i] ?? '');
        else throw new Error(`usage: node bench/web_page.mjs [--brief] [--loads N] [--edits N] [--build DIR] (not ${arg})`);
    }
    if (options.brief) {
        if (!args.includes('--loads')) options.loads = 3;
        if (!args.includes('--edits')) options.edits = 3;
    }
    return options;
}

// ---- figures

function quantiles(values) {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = sorted.length >> 1;
    const median = sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
    return { min: sorted[0], median, max: sorted[sorted.length - 1] };
}

const pad = (text, width) => String(text).padEnd(width);
const padLeft = (text, width) => String(text).padStart(width);
const ms = (value) => value.toFixed(1);
const verdict = (met) => (met ? 'goal met' : 'goal missed');

const kLabelWidth = 50;

function row(label, count, values, goal, format = ms) {
    const { min, median, max } = quantiles(values);
    const figures = [min, median, max].map((value) => padLeft(format(value), 9)).join('');
    console.log(`${pad(label, kLabelWidth)}${padLeft(count, 4)}${figures}  ${goal}`.trimEnd());
    return median;
}

// ---- 1. weight

async function filesUnder(folder) {
    const found = [];
    for (const entry of await readdir(folder, { withFileTypes: true })) {
        const path = join(folder, entry.name);
        if (entry.isDirectory()) found.push(...(await filesUnder(path)));
        else if (entry.isFile()) found.push(path);
    }
    return found;
}

async function weigh() {
    const files = (await filesUnder(site)).sort();
    if (!files.length) throw new Error(`${site} holds no file: build the page first (bash tools/web build)`);
    const rows = [];
    for (const file of files) {
        const bytes = await readFile(file);
        const zipped = gzipSync(bytes, { level: constants.Z_BEST_COMPRESSION }).length;
        rows.push({ name: relative(site, file), bytes: bytes.length, zipped });
    }
    rows.sort((a, b) => b.zipped - a.zipped);
    const kb = (bytes) => (bytes / 1000).toFixed(1);
    console.log('Weight: every file of build-wasm/site gzipped at level 9 (KB = 1000 bytes)');
    console.log(`  ${pad('file', 26)}${padLeft('bytes', 10)}${padLeft('gzipped', 10)}`);
    for (const { name, bytes, zipped } of rows)
        console.log(`  ${pad(name, 26)}${padLeft(kb(bytes), 10)}${padLeft(kb(zipped), 10)}`);
    const total = rows.reduce((sum, r) => sum + r.zipped, 0);
    const raw = rows.reduce((sum, r) => sum + r.bytes, 0);
    console.log(
        `  ${pad(`total (${rows.length} files)`, 26)}${padLeft(kb(raw), 10)}${padLeft(kb(total), 10)}` +
            `   goal ≤ ${kWeightGoal} KB: ${verdict(total / 1000 <= kWeightGoal)}`,
    );
    console.log();
    return total;
}

// ---- pages in the browser

// Fails the benchmark on anything the page throws or reports as an error.
function watch(page, label) {
    const failures = [];
    page.on('pageerror', (error) => failures.push(`${label}: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error') failures.push(`${label}: console: ${message.text()}`);
    });
    return () => {
        if (failures.length) throw new Error(failures.join('\n'));
    };
}

// The bare page: one module script that loads the same core and marks the moment it is ready.
const kBarePage = `<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>core alone</title>
<link rel="icon" href="data:,">
<script type="module">
import createQobCore from './qob_core.mjs';
await createQobCore();
document.documentElement.dataset.ready = 'true';
performance.mark('qob-ready');
</script>
</head>
<body></body>
</html>
`;

// Milliseconds from the navigation's start to the page's 'qob-ready' mark, and to the last byte of
// the core's WebAssembly received, in a fresh context: nothing cached, no service worker.
async function timeLoad(browser, url, label) {
    const context = await browser.newContext({ serviceWorkers: 'block' });
    try {
        const page = await context.newPage();
        const check = watch(page, label);
        await page.goto(url, { waitUntil: 'commit' });
        await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
        const at = await page.evaluate(() => ({
            ready: performance.getEntriesByName('qob-ready', 'mark')[0]?.startTime,
            wasm: performance.getEntriesByType('resource').find((entry) => entry.name.endsWith('/qob_core.wasm'))
                ?.responseEnd,
        }));
        check();
        if (typeof at.ready !== 'number') throw new Error(`${label}: no qob-ready mark`);
        if (typeof at.wasm !== 'number') throw new Error(`${label}: qob_core.wasm was not fetched`);
        return at;
    } finally {
        await context.close();
    }
}

async function measureLoads(browser, pageUrl, bareUrl, runs) {
    // One of each first, not counted: the browser's own first navigation.
    await timeLoad(browser, bareUrl, 'bare page');
    await timeLoad(browser, pageUrl, 'page');
    const page = [];
    const bare = [];
    for (let i = 0; i < runs; ++i) {
        // Interleaved, each first in every other pair.
        const order = i % 2 ? ['bare', 'page'] : ['page', 'bare'];
        for (const which of order) {
            if (which === 'page') page.push(await timeLoad(browser, pageUrl, 'page'));
            else bare.push(await timeLoad(browser, bareUrl, 'bare page'));
        }
    }
    return { page, bare };
}

// Inside the page: the SAVE button clicked, and the time until the message box is open. The
// clock starts and stops in the page, so the driver's round trips are not counted.
function saveAndTime() {
    const box = document.getElementById('MsgBox');
    return new Promise((done, fail) => {
        if (box.open) {
            fail(new Error('a message box is open before SAVE'));
            return;
        }
        let start = 0;
        const seen = new MutationObserver(() => {
            if (!box.open) return;
            const shown = performance.now() - start;
            seen.disconnect();
            done({ shown, text: document.getElementById('MsgText').textContent });
        });
        seen.observe(box, { attributes: true, attributeFilter: ['open'] });
        start = performance.now();
        document.getElementById('Command10').click();
    });
}

// Opens the ROM through the title screen: the dialog opens, and the ROM is chosen in it.
async function openRom(page, rom, writeBack) {
    if (writeBack) {
        // The ROM in the origin's private file system; the page's file picker stub hands its handle.
        await page.evaluate(async (base64) => {
            const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
            const folder = await navigator.storage.getDirectory();
            const handle = await folder.getFileHandle('Bowl.nes', { create: true });
            const writable = await handle.createWritable();
            await writable.write(bytes);
            await writable.close();
        }, rom.toString('base64'));
        await page.click('#Picture1');
    } else {
        const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.click('#Picture1')]);
        await chooser.setFiles({ name: 'Bowl.nes', mimeType: 'application/octet-stream', buffer: rom });
    }
    try {
        await page.waitForSelector('#Text1', { state: 'visible', timeout: 10000 });
    } catch {
        const state = await page.evaluate(() => ({
            form: !document.getElementById('Form1').hidden,
            editing: !document.querySelector('.editing').hidden,
            message: document.getElementById('MsgBox').open ? document.getElementById('MsgText').textContent : null,
        }));
        throw new Error(`the ROM was not opened: ${JSON.stringify(state)}`);
    }
    const saving = await page.textContent('#RomSaving');
    const expected = writeBack ? 'written into' : 'Download Rom';
    if (!saving.includes(expected)) throw new Error(`the page saves otherwise than expected: ${saving}`);
}

const kDownloadMode = () => {
    delete window.showOpenFilePicker;
};
const kWriteBackMode = () => {
    window.showOpenFilePicker = async () => {
        const folder = await navigator.storage.getDirectory();
        return [await folder.getFileHandle('Bowl.nes')];
    };
};

// edits SAVEs of the left name, the names taking turns so that each one changes the ROM: their
// times and their messages, each checked to name the name saved.
async function measureEdits(context, url, rom, writeBack, edits) {
    const page = await context.newPage();
    const check = watch(page, writeBack ? 'page, writing back' : 'page, downloading');
    await page.addInitScript(writeBack ? kWriteBackMode : kDownloadMode);
    await page.goto(url);
    await page.waitForFunction(() => document.documentElement.dataset.ready === 'true');
    await openRom(page, rom, writeBack);
    const times = [];
    const texts = new Set();
    for (let i = 0; i < edits; ++i) {
        const name = kNames[i % kNames.length];
        await page.fill('#Text1', name);
        const { shown, text } = await page.evaluate(saveAndTime);
        if (!text.includes(name)) throw new Error(`SAVE of ${name}, and the message: ${text}`);
        times.push(shown);
        texts.add(text);
        await page.click('#MsgOK');
        await page.waitForFunction(() => !document.getElementById('MsgBox').open);
        // A pause as between a person's clicks; a second box (a notice) would show here.
        await page.waitForTimeout(100);
        if (await page.evaluate(() => document.getElementById('MsgBox').open))
            throw new Error(`a second message after SAVE: ${await page.textContent('#MsgText')}`);
    }
    check();
    if (writeBack) {
        // The file holds the last name's bytes now: not the ROM it was, and of the same size.
        const written = Buffer.from(
            await page.evaluate(async () => {
                const folder = await navigator.storage.getDirectory();
                const file = await (await folder.getFileHandle('Bowl.nes')).getFile();
                return [...new Uint8Array(await file.arrayBuffer())];
            }),
        );
        if (written.length !== rom.length || written.equals(rom))
            throw new Error('the SAVEs were not written into the file');
    }
    await page.close();
    return { times, texts: [...texts] };
}

const kFileSystems = {
    0xef53: 'ext4',
    0x01021994: 'tmpfs',
    0x794c7630: 'overlayfs',
    0x9123683e: 'btrfs',
    0x58465342: 'xfs',
};

async function fileSystemOf(folder) {
    const { type } = await statfs(folder);
    return kFileSystems[type] ?? `file system 0x${type.toString(16)}`;
}

// ---- the run

async function main() {
    const options = parseOptions(process.argv.slice(2));
    const require = createRequire(join(root, 'tests', 'web', 'package.json'));
    let chromium;
    try {
        ({ chromium } = require('playwright-core'));
    } catch {
        throw new Error('playwright-core is not installed: cd tests/web && npm ci');
    }

    await weigh();

    const work = await mkdtemp(join(tmpdir(), 'qob-web-bench-'));
    const servers = [];
    const browsers = [];
    try {
        const romPath = join(work, 'Bowl.nes');
        const romMaker = join(options.build, 'tests', 'make_synthetic_rom');
        if (!existsSync(romMaker))
            throw new Error(`no ${romMaker}: build it (cmake --build build --target make_synthetic_rom) or name its build with --build`);
        execFileSync(romMaker, [romPath], { stdio: 'inherit' });
        const rom = await readFile(romPath);

        const bareFolder = join(work, 'bare');
        await mkdir(bareFolder);
        await writeFile(join(bareFolder, 'index.html'), kBarePage);
        for (const name of ['qob_core.mjs', 'qob_core.wasm']) await copyFile(join(site, name), join(bareFolder, name));

        const pageServer = await serveFolder(site);
        servers.push(pageServer);
        const bareServer = await serveFolder(bareFolder);
        servers.push(bareServer);
        const pageUrl = `http://127.0.0.1:${pageServer.address().port}/`;
        const bareUrl = `http://127.0.0.1:${bareServer.address().port}/`;

        const launch = { executablePath: chromiumPath, args: ['--no-sandbox'], headless: true };
        const browser = await chromium.launch(launch);
        browsers.push(browser);
        const header = `${pad('figure', kLabelWidth)}${padLeft('n', 4)}${padLeft('min', 9)}${padLeft('median', 9)}${padLeft('max', 9)}  goal`;

        console.log(
            `Headless Chromium ${browser.version()}; times in ms${options.brief ? '; brief: too few runs to trust the figures' : ''}`,
        );
        console.log();
        console.log('Load: navigation start to ready for a ROM (the qob-ready mark), each in a fresh context');
        console.log(header);
        const loads = await measureLoads(browser, pageUrl, bareUrl, options.loads);
        const of = (which, what) => loads[which].map((at) => at[what]);
        const pageMedian = row('the page', options.loads, of('page', 'ready'), '');
        const bareMedian = row('the core alone (bare page)', options.loads, of('bare', 'ready'), '');
        const ratio = pageMedian / bareMedian;
        console.log(
            `${pad('the page / the core alone, medians', kLabelWidth)}${padLeft('', 13)}${padLeft(`${ratio.toFixed(2)}x`, 9)}` +
                `${padLeft('', 9)}  ≤ ${kLoadGoal}x: ${verdict(ratio <= kLoadGoal)}`,
        );
        const pairs = loads.page.map((at, i) => at.ready / loads.bare[i].ready);
        row('  the same, pair by pair', options.loads, pairs, '(reference)', (r) => `${r.toFixed(2)}x`);
        row('  the page: qob_core.wasm received', options.loads, of('page', 'wasm'), '(reference)');
        row('  the core alone: qob_core.wasm received', options.loads, of('bare', 'wasm'), '(reference)');
        console.log();

        // Edits: the page's storage on the disk (a profile of its own, as a person's browser
        // keeps it), and in memory (a fresh context, as the tests run the page).
        const profile = join(work, 'profile');
        const disk = await fileSystemOf(work);
        console.log(`Edit: a name's SAVE clicked to its message box open, ${options.edits} SAVEs a page`);
        console.log(header);
        const texts = new Set();
        const goal = (median) => `≤ ${kEditGoal} ms: ${verdict(median <= kEditGoal)}`;
        for (const writeBack of [false, true]) {
            const mode = writeBack ? 'written back into the file' : 'kept for download';
            const onDisk = await chromium.launchPersistentContext(`${profile}-${writeBack ? 'file' : 'download'}`, {
                ...launch,
                serviceWorkers: 'block',
            });
            try {
                const found = await measureEdits(onDisk, pageUrl, rom, writeBack, options.edits);
                found.texts.forEach((text) => texts.add(text));
                const median = quantiles(found.times).median;
                row(`${mode}, storage on ${disk}`, options.edits, found.times, goal(median));
            } finally {
                await onDisk.close();
            }
            const context = await browser.newContext({ serviceWorkers: 'block' });
            try {
                const found = await measureEdits(context, pageUrl, rom, writeBack, options.edits);
                found.texts.forEach((text) => texts.add(text));
                row(`  ${mode}, storage in memory`, options.edits, found.times, '(reference)');
            } finally {
                await context.close();
            }
        }
        console.log(`The messages: ${[...texts].map((text) => JSON.stringify(text)).join(', ')}`);
    } finally {
        for (const browser of browsers) await browser.close().catch(() => {});
        for (const server of servers) {
            server.closeAllConnections();
            await new Promise((done) => server.close(done));
        }
        await rm(work, { recursive: true, force: true });
    }
}

try {
    await main();
} catch (error) {
    console.error(`web_page: ${error?.stack ?? error}`);
    process.exitCode = 1;
}
