// The menu bar as the window's: a click or Alt and the title's underlined letter opens a menu;
// in an open menu the arrow keys move, a letter picks its item, Escape closes it.
const bar = document.getElementById('menuBar');
const titles = [...bar.querySelectorAll('.menu-title')];

function listOf(title) {
    return document.getElementById(title.getAttribute('aria-controls'));
}

function itemsOf(title) {
    return [...listOf(title).querySelectorAll('button')];
}

export function closeMenus(focusTitle = null) {
    for (const title of titles) {
        title.setAttribute('aria-expanded', 'false');
        listOf(title).hidden = true;
    }
    focusTitle?.focus();
}

function openMenu(title, focusFirst = true) {
    closeMenus();
    title.setAttribute('aria-expanded', 'true');
    listOf(title).hidden = false;
    if (focusFirst) (itemsOf(title).find((item) => !item.disabled) ?? title).focus();
}

export function openMenuByLetter(letter) {
    const title = titles.find((one) => one.querySelector('u')?.textContent.toLowerCase() === letter);
    if (!title) return false;
    openMenu(title);
    return true;
}

for (const title of titles) {
    title.addEventListener('click', () => {
        if (title.getAttribute('aria-expanded') === 'true') closeMenus(title);
        else openMenu(title);
    });
    title.addEventListener('keydown', (event) => {
        if (event.key === 'ArrowDown' || event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            openMenu(title);
        }
    });
    const list = listOf(title);
    list.addEventListener('keydown', (event) => {
        const items = itemsOf(title).filter((item) => !item.disabled);
        const at = items.indexOf(document.activeElement);
        const step = (by) => items[(at + by + items.length) % items.length]?.focus();
        const near = (by) => titles[(titles.indexOf(title) + by + titles.length) % titles.length];
        switch (event.key) {
        case 'ArrowDown': step(1); break;
        case 'ArrowUp': step(-1); break;
        case 'ArrowRight': openMenu(near(1)); break;
        case 'ArrowLeft': openMenu(near(-1)); break;
        case 'Escape': closeMenus(title); break;
        case 'Tab': closeMenus(); return;
        default: {
            if (event.ctrlKey || event.metaKey || event.key.length !== 1) return;
            const item = items.find((one) => one.dataset.key === event.key.toLowerCase());
            if (!item) return;
            item.click();
        }
        }
        event.preventDefault();
    });
    list.addEventListener('click', (event) => {
        if (event.target.closest('button')) closeMenus();
    });
}

document.addEventListener('pointerdown', (event) => {
    if (!bar.contains(event.target)) closeMenus();
});
