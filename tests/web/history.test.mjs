// The history outlives the page: after a reload, the ROM opened again offers Undo, Redo and
// Revert to Original of the changes made before, whether it was kept by its handle (written
// back into the file) or found by its bytes (downloaded and opened again); the History list.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as qob from './harness.mjs';

let session;
let temp;
let rom;
qob.withBrowser((shared) => ({ session, temp, rom } = shared));

const itemText = (page, id) => page.textContent(`#${id} .text`);

async function edit(page) {
    assert.deepEqual(
        await qob.messagesOf(page, async () => {
            await page.fill('#Text1', 'lions');
            await page.click('#Command10');
        }),
        ['The left endzone name has been changed to LIONS.'],
    );
    assert.deepEqual(await qob.messagesOf(page, () => page.click('#Command7')), [
        'The Color for the right endzone has been changed to teal.',
    ]);
}

for (const writeBack of [false, true]) {
    test(`undo, redo and revert after a reload (${writeBack ? 'written back into the file' : 'downloaded'})`, async () => {
        const page = await qob.newPage(session, { writeBack });
        await qob.start(page, { name: 'Bowl.nes', bytes: rom });
        await edit(page);
        // What the next opening finds: the file written back, or the ROM downloaded.
        const file = writeBack
            ? undefined
            : await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuDownloadItem'));
        await page.reload();
        await page.waitForSelector('html[data-ready]');
        assert.deepEqual(await qob.start(page, file && { name: 'Bowl.nes', bytes: file.bytes }), []);
        assert.equal(await itemText(page, 'mnuUndoItem'), 'Undo Right Endzone Color');
        assert.ok(await page.isDisabled('#mnuRedoItem'));
        assert.equal(await page.getAttribute('#Text1', 'placeholder'), 'LIONS');

        assert.deepEqual(await qob.messagesOf(page, () => qob.menu(page, 'mnuEdit', 'mnuUndoItem')), [
            'The Color for the right endzone has been changed back to 0x72.',
        ]);
        assert.equal(await itemText(page, 'mnuRedoItem'), 'Redo Right Endzone Color');
        assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('Control+y')), [
            'The Color for the right endzone has been changed to teal.',
        ]);
        assert.deepEqual(await qob.messagesOf(page, () => qob.menu(page, 'mnuEdit', 'mnuRevertItem')), [
            'Revert the end zones of this rom to what they held before QOB first changed them?',
            'The end zones of "Bowl.nes" are as QOB first found them: the right endzone color is 0x72 again, the left endzone name is custom art again.',
        ]);
        const bytes = writeBack
            ? await qob.privateFile(page, 'Bowl.nes')
            : (await qob.download(page, () => qob.menu(page, 'mnuFile', 'mnuDownloadItem'))).bytes;
        assert.ok(bytes.equals(rom), 'Revert to Original puts back every byte');
        assert.equal(await itemText(page, 'mnuUndoItem'), 'Undo Revert to Original');
        assert.deepEqual(page.errors, []);
    });
}

test('the History list names every change and moves to the one picked', async () => {
    const page = await qob.newPage(session, { writeBack: true });
    await qob.start(page, { name: 'Bowl.nes', bytes: rom });
    await edit(page);
    await qob.menu(page, 'mnuEdit', 'mnuHistoryItem');
    assert.ok(await page.isVisible('#frmHistory'));
    const lines = await page.locator('#List1 li').allTextContents();
    assert.equal(lines.length, 3);
    assert.equal(lines[0], 'Before these changes');
    assert.match(lines[1], /^Left Endzone Name, \d\d:\d\d$/);
    assert.match(lines[2], /^Right Endzone Color, \d\d:\d\d$/);
    assert.equal(await page.getAttribute('#List1 li:nth-child(3)', 'aria-selected'), 'true');
    // Picking the first line takes back both changes; their words in one box.
    assert.deepEqual(await qob.messagesOf(page, () => page.click('#List1 li:nth-child(1)')), [
        'The Color for the right endzone has been changed back to 0x72.\nThe left endzone name has been changed back to its earlier art.',
    ]);
    assert.equal(await page.getAttribute('#List1 li:nth-child(1)', 'aria-selected'), 'true');
    assert.ok((await qob.privateFile(page, 'Bowl.nes')).equals(rom));
});
