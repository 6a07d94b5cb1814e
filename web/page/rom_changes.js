// How each change reaches the ROM's file and the browser's storage: the file read again and
// the journal's news read, the change decided and made by the core, then what the core hands
// back stored and written in the journal's order. Pages of one ROM take turns (Web Locks).
import * as files from './rom_files.js';
import * as journals from './journal_store.js';

// An error's words as a clause of a sentence: "the disk is full".
export function reasonOf(error) {
    const text = String(error?.message || error?.name || error).replace(/\.$/, '');
    return text.charAt(0).toLowerCase() + text.slice(1);
}

export class RomChanges {
    constructor(core, session) {
        this.core = core;
        this.session = session;
        this.checkedSpan = core.checkedSpan();
        this.rom = null; // the ROM accepted: { name, handle, key }
    }

    // Opens the file's bytes (with its handle, or null) in the session, with the journal stored
    // for it, and settles a change cut off. Returns the session's outcome and the notices; the
    // ROM before stays the one accepted when the file is not the game.
    async open(file, handle, bytes) {
        const notices = [];
        const key = handle
            ? await journals.keyForHandle(handle).catch(() => `file:${crypto.randomUUID()}`)
            : this.core.romKey(bytes);
        const previous = this.rom;
        this.rom = { name: file.name, handle, key };
        let outcome;
        await this.withLock(async () => {
            outcome = this.session.open(file.name, bytes, key, await this.readJournal(notices));
            if (outcome.opened) await this.keep(outcome, notices);
        });
        if (!outcome.opened) this.rom = previous;
        return { outcome, notices: [...outcome.notices, ...notices] };
    }

    // One change: step(read, journal) calls the session with what was read of the file and the
    // journal stored now. Returns what to show: the message, the notices, and whether the ROM
    // changed.
    async perform(step) {
        const { core, session, rom } = this;
        const done = { message: '', notices: [], written: false };
        if (!rom) return done;
        if (rom.handle) {
            let allowed = false;
            try {
                allowed = await files.mayWrite(rom.handle);
            } catch (error) {
                done.message = core.refusal(true, rom.name, reasonOf(error));
            }
            if (!allowed) {
                done.message ||= core.refusal(true, rom.name, 'the browser was not allowed to write it');
                return done;
            }
        }
        await this.withLock(async () => {
            // The file as it is now (the session holds the ROM when there is none), and the
            // journal's news, read together.
            const [read, journal] = await Promise.all([
                rom.handle
                    ? files.readForChange(rom.handle, session.size(), this.checkedSpan).catch((error) => ({ error }))
                    : {},
                this.readJournal(done.notices),
            ]);
            if (read.error) {
                done.message = core.refusal(true, rom.name, reasonOf(read.error));
                return;
            }
            const outcome = step(read, journal);
            done.message = outcome.message;
            done.written = outcome.written;
            done.notices.push(...outcome.notices);
            const failed = await this.keep(outcome, done.notices);
            if (failed) {
                // The file is as it was: the browser puts a written copy in its place only
                // whole. Opening it again judges the change recorded and rolls it back.
                done.message = core.refusal(true, rom.name, failed);
                done.written = false;
                await this.reopen(done.notices);
            }
        });
        return done;
    }

    async reopen(notices) {
        const { rom } = this;
        try {
            const bytes = await files.readBack(rom.handle);
            const outcome = this.session.open(rom.name, bytes, rom.key, await this.readJournal(notices));
            notices.push(...outcome.notices);
            await this.keep(outcome, notices);
        } catch (error) {
            notices.push(this.core.refusal(false, rom.name, reasonOf(error)));
        }
    }

    // Stores and writes an outcome in the journal's order: for each write into the file, the
    // journal that records it, then the ROM's bytes; then the journal that commits them.
    // Returns why a write into the file failed, or null.
    async keep(outcome, notices) {
        const { rom } = this;
        // Without a file to write, the ROM's bytes live in the page only: the journal that
        // commits them, stored last, is the one that counts.
        for (const write of rom.handle ? outcome.writes : []) {
            await this.storeJournal(write.journal, notices);
            try {
                await files.writeBack(rom.handle, write.changes);
            } catch (error) {
                return reasonOf(error);
            }
        }
        if (outcome.writes.length || outcome.journal.length) await this.storeJournal(outcome.journal, notices);
        return null;
    }

    async readJournal(notices) {
        try {
            return await journals.readJournal(this.rom.key);
        } catch (error) {
            notices.push(...this.session.journalNotKept(`the browser's storage cannot be read: ${reasonOf(error)}`));
            return new Uint8Array();
        }
    }

    async storeJournal(bytes, notices) {
        try {
            await journals.storeJournal(this.rom.key, bytes, this.rom.handle);
        } catch (error) {
            notices.push(...this.session.journalNotKept(`the browser's storage cannot be written: ${reasonOf(error)}`));
        }
    }

    withLock(work) {
        if (!navigator.locks) return work();
        return navigator.locks.request(`qob:${this.rom.key}`, work);
    }
}
