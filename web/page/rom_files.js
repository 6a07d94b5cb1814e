// How the page reaches the ROM's file: chosen with the open-file dialog or dropped, read whole,
// and, where the browser has the File System Access API, each change written back into the same
// file. Elsewhere the changed ROM, or a patch of the changes, is downloaded.
const input = document.getElementById('CommonDialog1');

const writesBack = typeof window.showOpenFilePicker === 'function';

const pickerOptions = {
    id: 'qob-rom',
    types: [{ description: 'Nes File (*.nes)', accept: { 'application/octet-stream': ['.nes'] } }],
    excludeAcceptAllOption: false,
};

// What was chosen: the file and its handle (or null), or null after a Cancel. It must be called
// in the handler of the user's click or key, before anything else is awaited.
export async function chooseRom() {
    if (writesBack) {
        try {
            const [handle] = await window.showOpenFilePicker(pickerOptions);
            return { file: await handle.getFile(), handle };
        } catch (error) {
            if (error?.name === 'AbortError') return null;
            throw error;
        }
    }
    return new Promise((resolve) => {
        const done = (file) => {
            input.onchange = null;
            input.oncancel = null;
            input.value = '';
            resolve(file ? { file, handle: null } : null);
        };
        input.onchange = () => done(input.files[0] ?? null);
        input.oncancel = () => done(null);
        input.click();
    });
}

// The file of what was dropped on the page: its handle too where the browser gives one.
export async function droppedRom(transfer) {
    const item = [...transfer.items].find((one) => one.kind === 'file');
    if (!item) return null;
    if (writesBack && typeof item.getAsFileSystemHandle === 'function') {
        const handle = await item.getAsFileSystemHandle();
        if (handle?.kind === 'file') return { file: await handle.getFile(), handle };
        return null;
    }
    const file = item.getAsFile();
    return file ? { file, handle: null } : null;
}

export async function bytesOf(file) {
    return new Uint8Array(await file.arrayBuffer());
}

// Every byte of the file behind handle, as it is now.
export async function readBack(handle) {
    return bytesOf(await handle.getFile());
}

// The file behind handle as a change needs it: { span } (the bytes of span, {first, last}, as
// they are now) when its size is still size, else { image } (every byte).
export async function readForChange(handle, size, span) {
    const file = await handle.getFile();
    if (file.size !== size) return { image: await bytesOf(file) };
    return { span: await bytesOf(file.slice(span.first, span.last + 1)) };
}

// Asks, once per file, to write it; true when the browser allows it.
export async function mayWrite(handle) {
    const mode = { mode: 'readwrite' };
    if ((await handle.queryPermission(mode)) === 'granted') return true;
    return (await handle.requestPermission(mode)) === 'granted';
}

// Writes each change's bytes at its offset into the file, all of them or none: the browser
// writes a copy and puts it in the file's place when it is closed.
export async function writeBack(handle, changes) {
    const writable = await handle.createWritable({ keepExistingData: true });
    try {
        for (const change of changes)
            await writable.write({ type: 'write', position: change.offset, data: change.bytes });
    } catch (error) {
        await writable.abort().catch(() => {});
        throw error;
    }
    await writable.close();
}

export function download(bytes, name) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
}
