// What the page's tests share: the built page served on a free port, Debian's Chromium driven
// by playwright-core, synthetic ROMs, qob-cli for the same edits, and the few moves a user makes
// on the page (open a ROM, act, read the message boxes).
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { serveFolder } from '../../tools/serve-web.mjs';

const run = promisify(execFile);
export const root = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const build = process.env.QOB_BUILD ?? join(root, 'build');
const site = process.env.QOB_SITE ?? join(root, 'build-wasm/site');

export async function tempFolder() {
    const folder = await mkdtemp(join(tmpdir(), 'qob-web-'));
    return { folder, remove: () => rm(folder, { recursive: true, force: true }) };
}

// A synthetic ROM image, as the other tests make it.
export async function syntheticRom(folder, name = 'Bowl.nes') {
    const path = join(folder, name);
    await run(join(build, 'tests/make_synthetic_rom'), [path]);
    return readFile(path);
}

// qob-cli on a ROM of its own with a data folder of its own: what it prints (its refusals
// without their "qob-cli: ") and its exit status.
export async function qobCli(dataFolder, ...args) {
    try {
        const { stdout } = await run(join(build, 'cli/qob-cli'), args, {
            env: { ...process.env, XDG_DATA_HOME: dataFolder, LC_ALL: 'C.UTF-8' },
        });
        return { status: 0, text: stdout.trimEnd() };
    } catch (failed) {
        if (typeof failed.code !== 'number') throw failed;
        return { status: failed.code, text: failed.stderr.replace(/^qob-cli: /gm, '').trimEnd() };
    }
}

// The page served and a headless browser, until close().
export async function startBrowser() {
    const server = await serveFolder(site, 0);
    const browser = await chromium.launch({
        executablePath: process.env.QOB_CHROMIUM ?? '/usr/bin/chromium',
        args: ['--no-sandbox'],
    });
    return {
        browser,
        url: `http://127.0.0.1:${server.address().port}/`,
        close: async () => {
            await browser.close();
            await new Promise((done) => server.close(done));
        },
    };
}

// What a test file shares: the page served and a browser, a temporary folder and a synthetic
// ROM in it, made before its tests and taken away after them; take receives them.
export function withBrowser(take) {
    let shared;
    before(async () => {
        const session = await startBrowser();
        const temp = await tempFolder();
        shared = { session, temp, rom: await syntheticRom(temp.folder) };
        take(shared);
    });
    after(async () => {
        await shared?.session.close();
        await shared?.temp.remove();
    });
}

// A page in a context of its own (its own storage). writeBack: the File System Access picker is
// replaced by one that returns a file of the page's private storage (OPFS), named by
// window.qobPick (a rejected pick when it is 'cancel'); otherwise the browser is one without
// the API, which downloads.
export async function newPage(session, { writeBack = false, viewport } = {}) {
    const context = await session.browser.newContext({ acceptDownloads: true, viewport });
    await context.addInitScript((writeBack) => {
        if (!writeBack) {
            delete window.showOpenFilePicker;
            return;
        }
        window.showOpenFilePicker = async () => {
            const name = localStorage.getItem('qobPick') ?? 'Bowl.nes';
            if (name === 'cancel') throw new DOMException('The user aborted a request.', 'AbortError');
            const folder = await navigator.storage.getDirectory();
            return [await folder.getFileHandle(name)];
        };
    }, writeBack);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    page.errors = errors;
    page.writeBack = writeBack;
    await page.goto(session.url);
    await page.waitForSelector('html[data-ready]');
    return page;
}

// The file the write-back picker returns next: put into the page's private storage.
export async function putPrivateFile(page, name, bytes) {
    await page.evaluate(
        async ({ name, data }) => {
            const folder = await navigator.storage.getDirectory();
            const handle = await folder.getFileHandle(name, { create: true });
            const writable = await handle.createWritable();
            await writable.write(Uint8Array.from(atob(data), (c) => c.charCodeAt(0)));
            await writable.close();
            localStorage.setItem('qobPick', name);
        },
        { name, data: Buffer.from(bytes).toString('base64') },
    );
}

export async function privateFile(page, name) {
    const data = await page.evaluate(async (name) => {
        const folder = await navigator.storage.getDirectory();
        const bytes = new Uint8Array(await (await (await folder.getFileHandle(name)).getFile()).arrayBuffer());
        let text = '';
        for (let at = 0; at < bytes.length; at += 0x8000)
            text += String.fromCharCode(...bytes.subarray(at, at + 0x8000));
        return btoa(text);
    }, name);
    return Buffer.from(data, 'base64');
}

// Does what act does on the page, answers Yes to a question, and returns the text of every
// message box shown until the page is idle again.
export async function messagesOf(page, act) {
    let seen = await page.evaluate(() => Number(document.getElementById('MsgBox').dataset.count ?? 0));
    await act();
    const texts = [];
    for (;;) {
        await page.waitForFunction(
            (seen) => {
                const box = document.getElementById('MsgBox');
                if (box.open) return Number(box.dataset.count) > seen;
                return !document.documentElement.dataset.busy;
            },
            seen,
        );
        const state = await page.evaluate(() => {
            const box = document.getElementById('MsgBox');
            return { open: box.open, count: Number(box.dataset.count ?? 0) };
        });
        if (!state.open) return texts;
        seen = state.count;
        texts.push(await page.textContent('#MsgText'));
        await page.click((await page.isVisible('#MsgYes')) ? '#MsgYes' : '#MsgOK');
    }
}

// The ROM chosen in the open-file dialog that act opens: file is its name and bytes; none, the
// picker's file of the write-back page as it was put in place before.
export async function choosing(page, act, file) {
    if (page.writeBack && file) await putPrivateFile(page, file.name, file.bytes);
    if (page.writeBack || !file) return messagesOf(page, act);
    const chooser = page.waitForEvent('filechooser');
    return messagesOf(page, async () => {
        await act();
        await (await chooser).setFiles({ name: file.name, mimeType: 'application/octet-stream', buffer: file.bytes });
    });
}

// The title screen clicked: the start-up flow's messages.
export function start(page, file) {
    return choosing(page, () => page.click('#Picture1'), file);
}

export function loadRom(page, file) {
    return choosing(page, () => menu(page, 'mnuFile', 'mnuOpenItem'), file);
}

export async function menu(page, title, item) {
    await page.click(`#${title}`);
    await page.click(`#${item}`);
}

// What the page downloads when act runs: its name and bytes.
export async function download(page, act) {
    const started = page.waitForEvent('download');
    await act();
    const done = await started;
    const path = await done.path();
    return { name: done.suggestedFilename(), bytes: await readFile(path) };
}

export async function writeTemp(folder, name, bytes) {
    const path = join(folder, name);
    await writeFile(path, bytes);
    return path;
}
