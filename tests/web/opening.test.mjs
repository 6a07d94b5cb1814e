// Opening a ROM on the page: the title screen, the start-up flow and Load Rom with a good file,
// a wrong one, a short one and a Cancel, in the window's words; the readout and the checksums.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as qob from './harness.mjs';

let session;
let temp;
let rom;
qob.withBrowser((shared) => ({ session, temp, rom } = shared));

const startUpRefusal = 'You must first open a Tecmo Super Bowl rom.';
const loadRefusal = 'This is not a Tecmo Super Bowl rom.';
const editingShown = (page) => page.isVisible('#Text1');

test('a ROM opened at start-up shows the editing controls, the readout and the checksums', async () => {
    const page = await qob.newPage(session);
    assert.ok(await page.isVisible('#frmSplash'));
    assert.ok(!(await page.isVisible('#Form1')));
    assert.deepEqual(await qob.start(page, { name: 'Bowl.nes', bytes: rom }), []);
    assert.ok(await editingShown(page));
    assert.ok(!(await page.isVisible('#frmSplash')));
    // The caption keeps its trailing space (a browser's tab title drops it).
    assert.equal(await page.textContent('#Form1 .title-bar'), 'QOB ');
    // The synthetic ROM's end zones hold art no name leaves, and colours of none of the twelve.
    assert.equal(await page.getAttribute('#Text1', 'placeholder'), '(custom art)');
    assert.equal(await page.locator('.colours button.current').count(), 0);
    const path = await qob.writeTemp(temp.folder, 'Bowl.nes', rom);
    const lines = (await qob.qobCli(temp.folder, 'show', path)).text.split('\n').slice(2).join('\n');
    await page.waitForSelector('#RomChecksums[data-current]', { state: 'attached' });
    const rows = await page.$$eval('#RomChecksums tr', (trs) => trs.map((tr) => `${tr.cells[0].textContent}\t${tr.cells[1].textContent}`));
    assert.equal(rows.join('\n'), lines);
    // A name written shows as the field's placeholder, a colour as the mark on its button.
    await qob.messagesOf(page, async () => {
        await page.fill('#Text2', 'bears');
        await page.click('#Command26');
    });
    await qob.messagesOf(page, () => page.click('#Command20'));
    assert.equal(await page.getAttribute('#Text2', 'placeholder'), 'BEARS');
    assert.equal(await page.getAttribute('#Command20', 'aria-pressed'), 'true');
    assert.equal(await page.getAttribute('#Command20', 'title'), 'light blue (0x21)');
    assert.deepEqual(page.errors, []);
});

test('start-up refusals: a wrong file, a short file and a Cancel, and Load Rom after them', async (t) => {
    const rows = [
        { name: 'a Cancel', file: null, messages: [startUpRefusal] },
        { name: 'a text file', file: { name: 'notes.nes', bytes: Buffer.from('not a rom\n') }, messages: [startUpRefusal] },
        {
            name: 'a file without the signature',
            file: { name: 'other.nes', bytes: Buffer.concat([rom.subarray(0, 0x2c68f), Buffer.from([0]), rom.subarray(0x2c690)]) },
            messages: [startUpRefusal],
        },
    ];
    for (const row of rows) {
        await t.test(row.name, async () => {
            const page = await qob.newPage(session, { writeBack: !row.file });
            if (!row.file) await page.evaluate(() => localStorage.setItem('qobPick', 'cancel'));
            assert.deepEqual(await qob.start(page, row.file), row.messages);
            assert.ok(await page.isVisible('#Form1'));
            assert.ok(!(await editingShown(page)));
            // The menus still work: Load Rom of a wrong file says so; of the ROM, shows it.
            assert.deepEqual(await qob.loadRom(page, { name: 'x.nes', bytes: rom.subarray(0, 1000) }), [loadRefusal]);
            assert.ok(!(await editingShown(page)));
            assert.deepEqual(await qob.loadRom(page, { name: 'Bowl.nes', bytes: rom }), []);
            assert.ok(await editingShown(page));
        });
    }
});

test('Load Rom: a Cancel leaves all as it was, a wrong file hides the editing controls', async () => {
    const page = await qob.newPage(session, { writeBack: true });
    await qob.putPrivateFile(page, 'Bowl.nes', rom);
    assert.deepEqual(await qob.start(page), []);
    assert.ok(await editingShown(page));
    await page.evaluate(() => localStorage.setItem('qobPick', 'cancel'));
    assert.deepEqual(await qob.loadRom(page), []);
    assert.ok(await editingShown(page));
    await qob.putPrivateFile(page, 'wrong.nes', Buffer.alloc(0x30000));
    assert.deepEqual(await qob.loadRom(page), [loadRefusal]);
    assert.ok(!(await editingShown(page)));
    assert.ok(await page.isDisabled('#mnuRevertItem'));
});
