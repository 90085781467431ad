// The page as it stands now, for the Engine Builder to read its forms without sending one: the
// document with every field's current value written into its markup (markup alone keeps only the
// values the page came with), fields the page hides from people marked so by their style, and the
// page's address and character set. Runs in a world of its own, out of the page scripts' reach.
(function () {
    'use strict';
    const root = document.documentElement;
    const copy = root.cloneNode(true);
    const live = root.querySelectorAll('input, textarea, select');
    const copies = copy.querySelectorAll('input, textarea, select');
    for (let i = 0; i < live.length && i < copies.length; ++i) {
        const from = live[i];
        const to = copies[i];
        const tag = from.tagName.toLowerCase();
        const type = (from.getAttribute('type') || '').toLowerCase();
        if (tag === 'textarea') {
            to.textContent = from.value;
        } else if (tag === 'select') {
            const options = to.querySelectorAll('option');
            for (let j = 0; j < from.options.length && j < options.length; ++j)
                options[j].toggleAttribute('selected', from.options[j].selected);
        } else if (type === 'checkbox' || type === 'radio') {
            to.toggleAttribute('checked', from.checked);
        } else if (type !== 'file') {
            to.setAttribute('value', from.value);
        }
        // Hidden from people by a style sheet: what a person must leave empty.
        if (type !== 'hidden') {
            const style = window.getComputedStyle(from);
            if (style.display === 'none' || style.visibility === 'hidden' || from.getClientRects().length === 0)
                to.setAttribute('style', (to.getAttribute('style') || '') + ';display:none');
        }
    }
    const doctype = document.doctype ? '<!DOCTYPE ' + document.doctype.name + '>\n' : '';
    return {html: doctype + copy.outerHTML, url: document.URL, charset: document.characterSet};
})()
