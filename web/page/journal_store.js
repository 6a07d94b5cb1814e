// The ROMs' journals in the browser's storage (IndexedDB), one record per ROM: its journal's
// bytes, and the file's handle where the browser gives one. A ROM opened through a handle is
// known by the handle (two handles of one file are the same entry); any other by its bytes
// outside the end zones (core.romKey).
const database = 'qob';
const store = 'journals';

let opening = null;

function request(done) {
    return new Promise((resolve, reject) => {
        done.onsuccess = () => resolve(done.result);
        done.onerror = () => reject(done.error);
    });
}

function openDatabase() {
    opening ??= new Promise((resolve, reject) => {
        const open = indexedDB.open(database, 1);
        open.onupgradeneeded = () => open.result.createObjectStore(store);
        open.onsuccess = () => resolve(open.result);
        open.onerror = () => {
            opening = null;
            reject(open.error);
        };
    });
    return opening;
}

async function withStore(mode, work) {
    const db = await openDatabase();
    const transaction = db.transaction(store, mode, { durability: 'strict' });
    const result = await work(transaction.objectStore(store));
    await new Promise((resolve, reject) => {
        transaction.oncomplete = resolve;
        transaction.onerror = () => reject(transaction.error);
        transaction.onabort = () => reject(transaction.error ?? new DOMException('aborted', 'AbortError'));
    });
    return result;
}

// The journal stored under key: its bytes, empty when there is none.
export async function readJournal(key) {
    const record = await withStore('readonly', (journals) => request(journals.get(key)));
    return record?.journal ?? new Uint8Array();
}

// Stores the journal under key, with the file's handle when there is one; kept on the disk
// before it resolves.
export function storeJournal(key, journal, handle) {
    return withStore('readwrite', (journals) =>
        request(journals.put(handle ? { journal, handle } : { journal }, key)),
    );
}

// The key of the file's journal: the one stored with a handle of the same file, or a new one.
export async function keyForHandle(handle) {
    const records = await withStore('readwrite', async (journals) => {
        const [keys, values] = await Promise.all([
            request(journals.getAllKeys()),
            request(journals.getAll()),
        ]);
        return keys.map((key, index) => [key, values[index]]);
    });
    for (const [key, record] of records) {
        if (!record.handle) continue;
        try {
            if (await record.handle.isSameEntry(handle)) return key;
        } catch {
            // A handle the browser can no longer resolve names no file.
        }
    }
    return `file:${crypto.randomUUID()}`;
}
