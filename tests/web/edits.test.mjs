// Edits on the page against qob-cli: for a table of random edits, undos, redos and reverts, the
// page shows the same words and leaves the same bytes as qob-cli making the same changes; the
// downloads of the ROM and of the changes as IPS and BPS patches.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir, readFile } from 'node:fs/promises';
import { join } from 'node:path';
import * as qob from './harness.mjs';
import { applyBps, applyIps } from './patches.mjs';

let session;
let temp;
let rom;
qob.withBrowser((shared) => ({ session, temp, rom } = shared));

const colours = ['gray', 'light blue', 'orange', 'teal', 'blue', 'red', 'yellow', 'dark blue', 'dark red', 'gold', 'purple', 'green'];
const leftButtons = ['Command11', 'Command20', 'Command18', 'Command16', 'Command12', 'Command13', 'Command17', 'Command19', 'Command21', 'Command22', 'Command14', 'Command15'];
const rightButtons = ['Command25', 'Command3', 'Command5', 'Command7', 'Command24', 'Command23', 'Command6', 'Command4', 'Command2', 'Command1', 'Command9', 'Command8'];
const names = ['bears', 'TITANS', 'wz', '49ers', 'Zébra', 'ÅBC DEF', '', 'a b', 'ñandú', '12345678', 'ABCDEFGHIJ', 'x'];

// A small seeded generator, so that a failing table can be made again (its seed is printed).
function random(seed) {
    let state = seed >>> 0;
    return (below) => {
        state = (state + 0x6d2b79f5) >>> 0;
        let t = state;
        t = Math.imul(t ^ (t >>> 15), t | 1);
        t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
        return (((t ^ (t >>> 14)) >>> 0) % below);
    };
}

function randomSteps(seed, count) {
    const pick = random(seed);
    return Array.from({ length: count }, () => {
        const side = pick(2);
        switch (pick(6)) {
        case 0: case 1: return { kind: 'name', side, text: names[pick(names.length)] };
        case 2: case 3: return { kind: 'colour', side, colour: pick(colours.length) };
        case 4: return { kind: pick(2) ? 'undo' : 'redo', keys: pick(2) === 1 };
        default: return { kind: pick(3) ? 'undo' : 'revert', keys: pick(2) === 1 };
        }
    });
}

// The step on the page; returns the qob-cli arguments for the same change, and its messages.
async function onPage(page, step) {
    const sideWord = step.side ? 'right' : 'left';
    switch (step.kind) {
    case 'name': {
        const field = step.side ? '#Text2' : '#Text1';
        await page.fill(field, step.text);
        // What the field took (it takes no tenth character) is what qob-cli is given.
        const text = await page.inputValue(field);
        const messages = await qob.messagesOf(page, () => page.click(step.side ? '#Command26' : '#Command10'));
        return { args: ['name', sideWord, '--', text], messages };
    }
    case 'colour': {
        const button = (step.side ? rightButtons : leftButtons)[step.colour];
        const messages = await qob.messagesOf(page, () => page.click(`#${button}`));
        return { args: ['colour', sideWord, colours[step.colour]], messages };
    }
    case 'undo':
    case 'redo': {
        const item = step.kind === 'undo' ? 'mnuUndoItem' : 'mnuRedoItem';
        if (await page.isDisabled(`#${item}`)) return null; // as the window offers it
        const messages = await qob.messagesOf(page, () =>
            step.keys ? page.keyboard.press(step.kind === 'undo' ? 'Control+z' : 'Control+y') : qob.menu(page, 'mnuEdit', item),
        );
        return { args: [step.kind], messages };
    }
    default: {
        const messages = await qob.messagesOf(page, () => qob.menu(page, 'mnuEdit', 'mnuRevertItem'));
        // The first box asks; its Yes is the change.
        assert.equal(messages.shift(), 'Revert the end zones of this rom to what they held before QOB first changed them?');
        return { args: ['revert'], messages };
    }
    }
}

// The ROM for qob-cli, named as the page's, with a data folder of its own.
async function cliRom(name) {
    const folder = join(temp.folder, `cli-${name}`);
    await mkdir(folder, { recursive: true });
    return { data: join(temp.folder, `data-${name}`), path: await qob.writeTemp(folder, 'Bowl.nes', rom) };
}

for (const seed of [20261214, 7, 424242]) {
    test(`random steps (seed ${seed}) give qob-cli's words and bytes`, async () => {
        const page = await qob.newPage(session);
        assert.deepEqual(await qob.start(page, { name: 'Bowl.nes', bytes: rom }), []);
        const cli = await cliRom(seed);
        for (const [index, step] of randomSteps(seed, 16).entries()) {
            const done = await onPage(page, step);
            if (!done) continue;
            const expected = await qob.qobCli(cli.data, ...done.args, cli.path);
            assert.deepEqual(done.messages, [expected.text], `step ${index}: ${JSON.stringify(step)}`);
        }
        const downloaded = await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuDownloadItem'));
        assert.equal(downloaded.name, 'Bowl.nes');
        assert.ok(downloaded.bytes.equals(await readFile(cli.path)), 'the page and qob-cli leave the same bytes');
        assert.deepEqual(page.errors, []);
    });
}

test('the changes since opening download as the ROM and as IPS and BPS patches of it', async () => {
    const page = await qob.newPage(session);
    await qob.start(page, { name: 'Bowl.nes', bytes: rom });
    const untouched = await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuDownloadItem'));
    assert.ok(untouched.bytes.equals(rom));
    await qob.messagesOf(page, async () => {
        await page.fill('#Text1', 'bears');
        await page.click('#Command10');
    });
    await qob.messagesOf(page, () => page.click('#Command5'));
    const changed = await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuDownloadItem'));
    const ips = await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuIpsItem'));
    const bps = await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuBpsItem'));
    assert.deepEqual([changed.name, ips.name, bps.name], ['Bowl.nes', 'Bowl.ips', 'Bowl.bps']);
    // Only the bytes of the two end zones' spans changed.
    const differing = [...changed.bytes.keys()].filter((at) => changed.bytes[at] !== rom[at]);
    assert.ok(differing.length > 0 && differing.every((at) => at >= 0x2c41e && at <= 0x2cdd1), 'only end zone bytes change');
    assert.ok(applyIps(rom, ips.bytes).equals(changed.bytes), 'the IPS patch makes the changed ROM');
    assert.ok(applyBps(rom, bps.bytes).equals(changed.bytes), 'the BPS patch makes the changed ROM');
});
