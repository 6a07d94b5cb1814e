// The main window in the page: the title screen, the ROM chosen or dropped, the names and
// colours with their confirmations, the Edit menu's history, the help and About. Every decision
// and every word about the ROM comes from the core (qob_core.mjs); this file shows them, and
// rom_changes.js stores and writes what the core hands back.
import { core } from './core.js';
import { helpText } from './help_text.js';
import { askYesNo, messageShown, showMessage } from './message_box.js';
import { closeMenus, openMenuByLetter } from './menus.js';
import { reasonOf, RomChanges } from './rom_changes.js';
import * as files from './rom_files.js';

const $ = (id) => document.getElementById(id);
const session = new core.Session();
const changes = new RomChanges(core, session);

const kStartUpRefusal = 'You must first open a Tecmo Super Bowl rom.';
const kNotTheGame = 'This is not a Tecmo Super Bowl rom.';
const kAbout = 'QOB (Quorvel) by Vantor';
const kRevertQuestion =
    'Revert the end zones of this rom to what they held before QOB first changed them?';
const kCustomArt = '(custom art)';

// The 24 colour buttons: each row of the grid, its buttons' names on the left and the right,
// and the face it shows (the colours in the core's order).
const kColourButtons = [
    ['Command11', 'Command25', 'var(--gray-face)'],
    ['Command20', 'Command3', '#00ffff'],
    ['Command18', 'Command5', '#ff8000'],
    ['Command16', 'Command7', '#008080'],
    ['Command12', 'Command24', '#0000ff'],
    ['Command13', 'Command23', '#ff0000'],
    ['Command17', 'Command6', '#ffff00'],
    ['Command19', 'Command4', '#000080'],
    ['Command21', 'Command2', '#800000'],
    ['Command22', 'Command1', '#808000'],
    ['Command14', 'Command9', '#800080'],
    ['Command15', 'Command8', '#008000'],
];
const kSides = [
    { field: $('Text1'), save: $('Command10'), grid: $('LeftColours'), name: 'left' },
    { field: $('Text2'), save: $('Command26'), grid: $('RightColours'), name: 'right' },
];

const splash = $('frmSplash');
const form = $('Form1');
const editing = form.querySelector('.editing');
const help = $('Text3');

let accepted = false; // the editing controls are shown
const typed = new Set(); // the name fields with typing of their own to undo

// Every action runs to its end before the next begins, as in the window. While any is under
// way the page says so (data-busy), for those that drive it.
let running = Promise.resolve();
let pending = 0;
function serially(action) {
    pending += 1;
    document.documentElement.dataset.busy = 'true';
    running = running
        .then(action)
        .catch((error) => showMessage(String(error?.message ?? error)))
        .finally(() => {
            pending -= 1;
            if (pending === 0) delete document.documentElement.dataset.busy;
        });
    return running;
}

// ---- what the page shows of the ROM

function showboxes() {
    buildColourGrids();
    editing.hidden = false;
}

function noshowboxes() {
    editing.hidden = true;
}

function showReadout() {
    const readout = accepted ? session.readout() : null;
    for (const side of kSides) {
        const shown = readout?.[side.name];
        side.field.placeholder = shown ? (shown.readable ? shown.name : kCustomArt) : '';
        side.grid.querySelectorAll('button').forEach((button, colour) => {
            const current = shown?.colour === colour;
            button.classList.toggle('current', current);
            button.setAttribute('aria-pressed', String(current));
        });
    }
}

// The ROM's identity: of the file itself where the page writes into one (another program may
// have changed bytes QOB never reads), else of the bytes the page holds.
async function identityNow() {
    if (changes.rom.handle) {
        try {
            return core.identityOf(await files.readBack(changes.rom.handle));
        } catch {
            // The next change says why the file cannot be read.
        }
    }
    return session.identity();
}

function showFacts(identity) {
    if (!identity) return;
    const none = '(none)';
    const rows = [
        ['size', identity.size],
        ['crc32', identity.crc32],
        ['sha1', identity.sha1],
        ['crc32-without-header', identity.crc32WithoutHeader],
        ['sha1-without-header', identity.sha1WithoutHeader],
        ['prg-rom', identity.prgRom ?? none],
        ['chr-rom', identity.chrRom ?? none],
        ['mapper', identity.mapper ?? none],
    ].map(([word, value]) => {
        const row = document.createElement('tr');
        const name = document.createElement('th');
        const cell = document.createElement('td');
        name.scope = 'row';
        name.textContent = word;
        cell.textContent = String(value);
        row.append(name, cell);
        return row;
    });
    $('RomChecksums').replaceChildren(...rows);
}

// The checksums read every byte: they follow once what a step shows is on the screen, and the
// newest call wins. The table says when it is current (data-current), for those who drive the
// page.
let factsWanted = 0;
function refreshFacts() {
    const wanted = ++factsWanted;
    delete $('RomChecksums').dataset.current;
    requestAnimationFrame(() =>
        setTimeout(async () => {
            const identity = accepted ? await identityNow() : null;
            if (wanted !== factsWanted) return;
            showFacts(identity);
            $('RomChecksums').dataset.current = 'true';
        }),
    );
}

function timeText(time) {
    const at = new Date(time);
    const two = (n) => String(n).padStart(2, '0');
    const clock = `${two(at.getHours())}:${two(at.getMinutes())}`;
    if (at.toDateString() === new Date().toDateString()) return clock;
    return `${at.getFullYear()}-${two(at.getMonth() + 1)}-${two(at.getDate())} ${clock}`;
}

function setStepItem(item, verb, change) {
    const text = item.querySelector('.text');
    text.innerHTML = `<u>${verb[0]}</u>${verb.slice(1)}`;
    if (change) text.append(` ${change.text}`);
    item.disabled = !change;
}

function syncHistory() {
    const history = accepted ? session.history() : { changes: [], done: 0, limit: '' };
    setStepItem($('mnuUndoItem'), 'Undo', history.changes[history.done - 1]);
    setStepItem($('mnuRedoItem'), 'Redo', history.changes[history.done]);
    for (const id of ['mnuRevertItem', 'mnuHistoryItem', 'mnuDownloadItem', 'mnuIpsItem', 'mnuBpsItem'])
        $(id).disabled = !accepted;
    const list = $('List1');
    list.replaceChildren();
    ['Before these changes', ...history.changes.map((c) => `${c.text}, ${timeText(c.time)}`)].forEach(
        (line, index) => {
            const item = document.createElement('li');
            item.textContent = line;
            item.role = 'option';
            item.dataset.index = index;
            item.setAttribute('aria-selected', String(index === history.done));
            if (index > history.done) item.className = 'undone';
            list.append(item);
        },
    );
    $('HistoryLimit').textContent = history.limit;
    $('HistoryLimit').hidden = !history.limit;
}

function showAll() {
    showReadout();
    syncHistory();
    $('RomFacts').hidden = !accepted;
    if (accepted)
        $('RomSaving').textContent = changes.rom.handle
            ? `Each change is written into "${changes.rom.name}".`
            : `Changes are kept in this page: File > Download Rom saves "${changes.rom.name}".`;
    refreshFacts();
}

// What the ROM holds now, then the message and each notice, one box each.
async function showOutcome(message, notices) {
    showAll();
    for (const text of [message, ...notices]) if (text) await showMessage(text);
}

async function change(step) {
    const { message, notices } = await changes.perform(step);
    await showOutcome(message, notices);
}

// ---- choosing the ROM

// how: 'startUp' (the first dialog), 'load' (File > Load Rom, or a drop), 'outside' (a file the
// system opened with the page).
async function openChosen(chosen, how) {
    const refuse = async (refusal) => {
        noshowboxes();
        accepted = false;
        showAll();
        if (how === 'outside' && refusal) await showMessage(refusal);
        await showMessage(how === 'load' ? kNotTheGame : kStartUpRefusal);
    };
    if (!chosen) {
        if (how !== 'load') await refuse('');
        return;
    }
    const { file, handle } = chosen;
    if (file.size > core.maxRomSize()) return refuse(core.tooLarge(file.name));
    let bytes;
    try {
        bytes = await files.bytesOf(file);
    } catch (error) {
        // A file that cannot be read: as the window's "could not be opened", silent on Load Rom.
        if (how !== 'load') await refuse(core.refusal(false, file.name, reasonOf(error)));
        return;
    }
    const { outcome, notices } = await changes.open(file, handle, bytes);
    if (!outcome.opened) return refuse(core.checkRefusal(file.name, bytes));
    accepted = true;
    typed.clear();
    showboxes();
    await showOutcome('', notices);
}

function loadRom() {
    // The dialog opens in the click's own handler; what follows waits its turn.
    const choosing = files.chooseRom().catch(() => null);
    return serially(async () => openChosen(await choosing, 'load'));
}

// ---- the controls

// The grids are made when the editing controls are first shown: the title screen needs none.
function buildColourGrids() {
    if (kSides[0].grid.firstChild) return;
    const colours = core.colours();
    kSides.forEach((side, sideIndex) => {
        kColourButtons.forEach(([left, right, face], index) => {
            const button = document.createElement('button');
            const colour = colours[index];
            button.id = sideIndex === 0 ? left : right;
            button.style.background = face;
            button.title = `${colour.name} (${colour.code})`;
            button.setAttribute('aria-label', colour.name);
            button.setAttribute('aria-pressed', 'false');
            button.addEventListener('click', () =>
                serially(() => change((read, journal) => session.setColour(read, journal, sideIndex, index))),
            );
            side.grid.append(button);
        });
    });
}

function saveName(sideIndex) {
    const field = kSides[sideIndex].field;
    return serially(async () => {
        typed.delete(field);
        await change((read, journal) => session.setName(read, journal, sideIndex, field.value));
    });
}

function step(undo) {
    return serially(() => change((read, journal) => (undo ? session.undo(read, journal) : session.redo(read, journal))));
}

async function revertToOriginal() {
    await serially(async () => {
        if (await askYesNo(kRevertQuestion))
            await change((read, journal) => session.revert(read, journal));
    });
}

function showHelp() {
    help.value = helpText;
    help.hidden = false;
    help.focus();
    help.setSelectionRange(0, 0);
    help.scrollTop = 0;
}

function showAbout() {
    return serially(() => showMessage(kAbout));
}

function showHistory() {
    syncHistory();
    const dialog = $('frmHistory');
    if (!dialog.open) dialog.showModal();
    $('List1').focus();
}

// Moves through the history to the line picked: undo or redo, one change at a time, until a
// step writes nothing; their messages in one box.
function moveTo(index) {
    return serially(async () => {
        const messages = [];
        const notices = [];
        for (let done = session.history().done; done !== index; done = session.history().done) {
            const undo = index < done;
            const stepped = await changes.perform((read, journal) =>
                undo ? session.undo(read, journal) : session.redo(read, journal),
            );
            if (stepped.message) messages.push(stepped.message);
            notices.push(...stepped.notices);
            if (!stepped.written) break;
        }
        await showOutcome(messages.join('\n'), notices);
    });
}

function download(bytes, extension) {
    const base = changes.rom.name.replace(/\.nes$/i, '');
    files.download(bytes, extension ? `${base}.${extension}` : changes.rom.name);
}

function wire() {
    kSides.forEach((side, index) => {
        side.save.addEventListener('click', () => saveName(index));
        side.field.addEventListener('input', () => typed.add(side.field));
    });
    $('mnuOpenItem').addEventListener('click', loadRom);
    $('mnuDownloadItem').addEventListener('click', () =>
        serially(async () => {
            // Where the page writes into a file, the file as it is; else the bytes it holds.
            try {
                download(changes.rom.handle ? await files.readBack(changes.rom.handle) : session.image(), '');
            } catch (error) {
                await showMessage(core.refusal(false, changes.rom.name, reasonOf(error)));
            }
        }),
    );
    $('mnuIpsItem').addEventListener('click', () => download(session.ips(), 'ips'));
    $('mnuBpsItem').addEventListener('click', () => download(session.bps(), 'bps'));
    $('mnuUndoItem').addEventListener('click', () => step(true));
    $('mnuRedoItem').addEventListener('click', () => step(false));
    $('mnuRevertItem').addEventListener('click', revertToOriginal);
    $('mnuHistoryItem').addEventListener('click', showHistory);
    $('mnuHelpQOB').addEventListener('click', showHelp);
    $('mnuQOB').addEventListener('click', showAbout);
    help.addEventListener('dblclick', () => {
        help.hidden = true;
    });
    help.addEventListener('keydown', (event) => {
        // The double-click's stand-in for the keyboard.
        if (event.key === 'Escape') help.hidden = true;
    });
    $('HistoryClose').addEventListener('click', () => $('frmHistory').close());
    $('List1').addEventListener('click', (event) => {
        const line = event.target.closest('li');
        if (line) moveTo(Number(line.dataset.index));
    });
    $('List1').addEventListener('keydown', (event) => {
        const { done, changes } = session.history();
        const to = { ArrowUp: done - 1, ArrowDown: done + 1 }[event.key];
        if (to === undefined || to < 0 || to > changes.length) return;
        event.preventDefault();
        moveTo(to);
    });

    document.addEventListener('keydown', onKey);
    document.addEventListener('dragover', (event) => {
        if (!splash.hidden || !event.dataTransfer.types.includes('Files')) return;
        event.preventDefault();
        event.dataTransfer.dropEffect = 'copy';
    });
    document.addEventListener('drop', (event) => {
        if (!splash.hidden) return;
        event.preventDefault();
        const dropped = files.droppedRom(event.dataTransfer);
        serially(async () => {
            const chosen = await dropped;
            if (chosen) await openChosen(chosen, 'load');
        });
    });
    splash.addEventListener('click', (event) => {
        if (event.target === $('Picture1')) start();
    });
}

function onKey(event) {
    if (!splash.hidden) {
        const produces = event.key.length === 1 || ['Enter', 'Escape', 'Backspace'].includes(event.key);
        if (produces && !event.ctrlKey && !event.altKey && !event.metaKey) {
            event.preventDefault();
            start();
        }
        return;
    }
    if (messageShown() || $('frmHistory').open) return;
    const ctrl = event.ctrlKey || event.metaKey;
    const letter = event.code.startsWith('Key') ? event.code.slice(3).toLowerCase() : '';
    if (ctrl && !event.altKey) {
        const inField = typed.has(event.target);
        let action = null;
        if (letter === 'h') action = showHelp;
        else if (letter === 'a') action = showAbout;
        else if (letter === 'z' && !event.shiftKey && !inField) action = () => !$('mnuUndoItem').disabled && step(true);
        else if ((letter === 'y' || (letter === 'z' && event.shiftKey)) && !inField)
            action = () => !$('mnuRedoItem').disabled && step(false);
        if (action) {
            event.preventDefault();
            closeMenus();
            action();
        }
    } else if (event.altKey && !ctrl && letter && openMenuByLetter(letter)) {
        event.preventDefault();
    }
}

// The title screen hands over to the window: the open-file dialog first, in the key's or the
// click's own handler, and the window once the start-up flow has ended.
let started = false;
function start() {
    if (started) return;
    started = true;
    const choosing = files.chooseRom().catch(() => null);
    serially(async () => {
        await openChosen(await choosing, 'startUp');
        showForm();
    });
}

function showForm() {
    form.hidden = false;
    splash.hidden = true;
    $('mnuFile').focus();
}

wire();
showAll();

// A file the system opened with the installed page: the start-up flow with that file.
if ('launchQueue' in window) {
    window.launchQueue.setConsumer((launch) => {
        const [handle] = launch.files ?? [];
        if (!handle) return;
        started = true;
        serially(async () => {
            showForm();
            await openChosen({ file: await handle.getFile(), handle }, 'outside');
        });
    });
}

document.documentElement.dataset.ready = 'true';
performance.mark('qob-ready');

// The page's files kept for offline use (sw.js).
if ('serviceWorker' in navigator && window.isSecureContext) navigator.serviceWorker.register('sw.js');
