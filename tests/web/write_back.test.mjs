// Writing back into the file where the browser has the File System Access API (here a file of
// the page's private storage behind the picker): each change read again, checked and written
// into the same file, with the window's refusals when the file is no longer the ROM it was.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import * as qob from './harness.mjs';

let session;
let temp;
let rom;
qob.withBrowser((shared) => ({ session, temp, rom } = shared));

const saveLeft = (page, text) =>
    qob.messagesOf(page, async () => {
        await page.fill('#Text1', text);
        await page.click('#Command10');
    });

async function opened() {
    const page = await qob.newPage(session, { writeBack: true });
    assert.deepEqual(await qob.start(page, { name: 'Bowl.nes', bytes: rom }), []);
    return page;
}

test("each change is written into the file, byte for byte as qob-cli's", async () => {
    const page = await opened();
    assert.match(await page.textContent('#RomSaving'), /written into "Bowl\.nes"/);
    await saveLeft(page, 'bears');
    await qob.messagesOf(page, () => page.click('#Command13'));
    const path = await qob.writeTemp(temp.folder, 'Bowl.nes', rom);
    const data = join(temp.folder, 'data');
    await qob.qobCli(data, 'name', 'left', 'bears', path);
    await qob.qobCli(data, 'colour', 'left', 'red', path);
    assert.ok((await qob.privateFile(page, 'Bowl.nes')).equals(await readFile(path)));
});

test('a file changed since is refused, and left as it is', async (t) => {
    const noSignature = Buffer.from(rom);
    noSignature[0x2c68f] = 0;
    const rows = [
        { name: 'no longer the game', bytes: noSignature, message: 'Could not change "Bowl.nes": it is not a Tecmo Super Bowl rom.' },
        { name: 'cut short', bytes: rom.subarray(0, 0x2c690), message: 'Could not change "Bowl.nes": the file is too short to be a Tecmo Super Bowl rom.' },
    ];
    for (const row of rows) {
        await t.test(row.name, async () => {
            const page = await opened();
            await qob.putPrivateFile(page, 'Bowl.nes', row.bytes);
            assert.deepEqual(await saveLeft(page, 'bears'), [row.message]);
            assert.ok((await qob.privateFile(page, 'Bowl.nes')).equals(row.bytes));
            assert.ok(await page.isDisabled('#mnuUndoItem'), 'nothing was recorded');
        });
    }
    await t.test('removed', async () => {
        const page = await opened();
        await page.evaluate(async () => (await navigator.storage.getDirectory()).removeEntry('Bowl.nes'));
        const [message] = await saveLeft(page, 'bears');
        assert.match(message, /^Could not change "Bowl\.nes": .+\.$/);
    });
});

test('an undo of a name another program changed since is refused, the file left as it is', async () => {
    const page = await opened();
    await saveLeft(page, 'bears');
    // Another program writes its own art over the name's first cell group.
    const changed = await qob.privateFile(page, 'Bowl.nes');
    changed.fill(0x41, 0x2c690, 0x2c694);
    await qob.putPrivateFile(page, 'Bowl.nes', changed);
    assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('Control+z')), [
        'The left endzone name has been changed by another program since; nothing was undone.',
    ]);
    assert.ok((await qob.privateFile(page, 'Bowl.nes')).equals(changed));
});

test('a write the browser refuses leaves the file and the history as they were', async () => {
    const page = await opened();
    await saveLeft(page, 'bears');
    const before = await qob.privateFile(page, 'Bowl.nes');
    await page.evaluate(() => {
        const original = FileSystemFileHandle.prototype.createWritable;
        FileSystemFileHandle.prototype.createWritable = async function () {
            FileSystemFileHandle.prototype.createWritable = original;
            throw new DOMException('The disk is full.', 'QuotaExceededError');
        };
    });
    assert.deepEqual(await saveLeft(page, 'lions'), ['Could not change "Bowl.nes": the disk is full.']);
    assert.ok((await qob.privateFile(page, 'Bowl.nes')).equals(before));
    assert.equal(await page.textContent('#mnuUndoItem .text'), 'Undo Left Endzone Name');
    // The change recorded and not written was rolled back: the next undo takes back BEARS.
    assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('Control+z')), [
        'The left endzone name has been changed back to its earlier art.',
    ]);
    assert.ok((await qob.privateFile(page, 'Bowl.nes')).equals(rom));
    assert.deepEqual(page.errors, []);
});
