// The program's standard message box: a modal dialog titled "QOB" with the text and one OK
// button (or Yes and No, for the one question), one box at a time, each after the one before
// it is closed.
const box = document.getElementById('MsgBox');
const text = document.getElementById('MsgText');
const ok = document.getElementById('MsgOK');
const yes = document.getElementById('MsgYes');
const no = document.getElementById('MsgNo');

let queue = Promise.resolve();
let shownCount = 0;

function ask(message, question) {
    const shown = queue.then(
        () =>
            new Promise((resolve) => {
                const returnTo = document.activeElement;
                text.textContent = message;
                ok.hidden = question;
                yes.hidden = !question;
                no.hidden = !question;
                const close = (answer) => {
                    box.removeEventListener('cancel', onCancel);
                    box.removeEventListener('keydown', onKey);
                    for (const button of [ok, yes, no]) button.onclick = null;
                    box.close();
                    if (returnTo && returnTo.isConnected && typeof returnTo.focus === 'function')
                        returnTo.focus();
                    resolve(answer);
                };
                const onCancel = (event) => {
                    event.preventDefault();
                    close(false);
                };
                const onKey = (event) => {
                    if (!question || event.ctrlKey || event.metaKey) return;
                    const key = event.key.toLowerCase();
                    if (key === 'y' || key === 'n') {
                        event.preventDefault();
                        close(key === 'y');
                    }
                };
                ok.onclick = () => close(true);
                yes.onclick = () => close(true);
                no.onclick = () => close(false);
                box.addEventListener('cancel', onCancel);
                box.addEventListener('keydown', onKey);
                // Counted, so that those who drive the page tell one box from the next.
                box.dataset.count = String(++shownCount);
                box.showModal();
                (question ? yes : ok).focus();
            }),
    );
    queue = shown;
    return shown;
}

export function showMessage(message) {
    return ask(message, false);
}

export function askYesNo(question) {
    return ask(question, true);
}

export function messageShown() {
    return box.open;
}
