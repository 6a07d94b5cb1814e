// The page for every user: the title screen and the menus by keyboard with the window's keys,
// names for screen readers, a phone's width without sideways scrolling, the help panel and
// About; and nothing leaving the computer: no request but the page's own, working offline.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import * as qob from './harness.mjs';

let session;
let temp;
let rom;
qob.withBrowser((shared) => ({ session, temp, rom } = shared));

test('the title screen waits for a key that types, or a click on the picture', async () => {
    const page = await qob.newPage(session, { writeBack: true });
    await qob.putPrivateFile(page, 'Bowl.nes', rom);
    for (const key of ['ArrowDown', 'F2', 'Shift', 'Control']) await page.keyboard.press(key);
    assert.ok(await page.isVisible('#frmSplash'));
    assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('q')), []);
    assert.ok(await page.isVisible('#Text1'));
    assert.ok(!(await page.isVisible('#frmSplash')));
});

test("every control is reached by keyboard, with the window's keys", async () => {
    const page = await qob.newPage(session, { writeBack: true });
    await qob.start(page, { name: 'Bowl.nes', bytes: rom });
    // Alt and the underlined letter open a menu; its letters pick an item.
    await page.keyboard.press('Alt+e');
    assert.equal(await page.getAttribute('#mnuEdit', 'aria-expanded'), 'true');
    await page.keyboard.press('Escape');
    assert.ok(!(await page.isVisible('#mnuEditList')));
    await page.keyboard.press('Alt+f');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'mnuOpenItem');
    await page.keyboard.press('ArrowDown');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'mnuDownloadItem');
    await page.keyboard.press('Escape');
    // Tab visits the name fields, the SAVE buttons and all 24 colour buttons.
    const reached = new Set();
    await page.focus('#Text1');
    for (let i = 0; i < 40; i++) {
        reached.add(await page.evaluate(() => document.activeElement.id));
        await page.keyboard.press('Tab');
    }
    for (const id of ['Text1', 'Text2', 'Command10', 'Command26', 'Command11', 'Command8', 'Command25', 'Command15'])
        assert.ok(reached.has(id), `Tab reaches ${id}`);
    // Typing a name and SAVE by keyboard; the field takes no tenth character.
    await page.focus('#Text1');
    await page.keyboard.type('abcdefghijk');
    assert.equal(await page.inputValue('#Text1'), 'abcdefghi');
    await page.keyboard.press('Tab');
    assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('Enter')), [
        'The left endzone name has been changed to ABCDEFGHI.',
    ]);
    // Ctrl+Z in a field with typing of its own is the field's; elsewhere the Edit menu's.
    await page.focus('#Text2');
    await page.keyboard.type('xy');
    await page.keyboard.press('Control+z');
    assert.ok(!(await page.isDisabled('#mnuUndoItem')), 'the change is still there to undo');
    await page.focus('#Command26');
    assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('Control+z')), [
        'The left endzone name has been changed back to its earlier art.',
    ]);
    // Ctrl+H shows the help, which Escape or a double-click hides; Ctrl+A the About box.
    await page.keyboard.press('Control+h');
    assert.ok(await page.isVisible('#Text3'));
    const help = await page.inputValue('#Text3');
    // 24 lines (the field holds each line's carriage return and line feed as one line break).
    assert.equal(help.split('\n').length, 25);
    assert.ok(help.startsWith('::::::::::::::\nQOB (Quorvel)\n') && help.endsWith('DOUBLE CLICK TO CLOSE HELP\n'));
    await page.click('#Text3');
    assert.ok(await page.isVisible('#Text3'), 'a single click leaves the help shown');
    await page.dblclick('#Text3');
    assert.ok(!(await page.isVisible('#Text3')));
    assert.deepEqual(await qob.messagesOf(page, () => page.keyboard.press('Control+a')), ['QOB (Quorvel) by Vantor']);
    assert.deepEqual(page.errors, []);
});

test('controls have names for screen readers', async () => {
    const page = await qob.newPage(session, { writeBack: true });
    await qob.start(page, { name: 'Bowl.nes', bytes: rom });
    assert.equal(await page.getByRole('textbox', { name: 'LEFT ENDZONE', exact: true }).count(), 1);
    assert.equal(await page.getByRole('textbox', { name: 'RIGHT ENDZONE', exact: true }).count(), 1);
    assert.equal(await page.getByRole('button', { name: /^SAVE/ }).count(), 2);
    for (const colour of ['gray', 'light blue', 'dark red', 'green'])
        assert.equal(await page.getByRole('button', { name: colour, exact: true }).count(), 2, colour);
    assert.equal(await page.getByRole('group', { name: 'LEFT ENDZONE COLOR' }).count(), 1);
    await page.click('#mnuFile');
    assert.equal(await page.getByRole('menuitem', { name: 'Load Rom', exact: true }).count(), 1);
    assert.equal(await page.getByRole('menuitem', { name: 'Download Rom', exact: true }).count(), 1);
});

test("the page fits a phone's width", async (t) => {
    for (const width of [320, 360, 412]) {
        await t.test(`${width} pixels`, async () => {
            const page = await qob.newPage(session, { writeBack: true, viewport: { width, height: 740 } });
            const fits = () => page.evaluate(() => document.scrollingElement.scrollWidth <= window.innerWidth);
            assert.ok(await fits(), 'the title screen fits');
            await qob.start(page, { name: 'Bowl.nes', bytes: rom });
            assert.ok(await fits(), 'the window fits');
            await page.click('#mnuEdit');
            assert.ok(await fits(), 'an open menu fits');
            await page.keyboard.press('Escape');
            await page.keyboard.press('Control+h');
            assert.ok(await fits(), 'the help fits');
        });
    }
});

test('no request leaves the page, and it works offline once visited', async () => {
    const page = await qob.newPage(session, { writeBack: true });
    const requests = [];
    page.on('request', (request) => requests.push(request.url()));
    await qob.start(page, { name: 'Bowl.nes', bytes: rom });
    await qob.messagesOf(page, async () => {
        await page.fill('#Text1', 'bears');
        await page.click('#Command10');
    });
    const origin = new URL(session.url).origin;
    assert.deepEqual(requests.filter((url) => new URL(url).origin !== origin), []);
    // The page's policy allows no other address.
    const blocked = await page.evaluate(() =>
        fetch('http://127.0.0.2:9/').then(() => false, () => true),
    );
    assert.ok(blocked, 'a request elsewhere is refused');
    // Once its worker holds its files, it opens without the network.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.context().setOffline(true);
    await page.reload();
    await page.waitForSelector('html[data-ready]');
    assert.deepEqual(await qob.start(page), []);
    assert.equal(await page.getAttribute('#Text1', 'placeholder'), 'BEARS');
});
