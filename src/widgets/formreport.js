// Tells the host about every form submission before its request goes out. The browser engine does
// not hand a POST body to the host, so the body is computed here the way form submission encodes it
// (application/x-www-form-urlencoded, UTF-8) and sent as a console message with a private prefix.
(function () {
    'use strict';
    const prefix = '@PREFIX@';
    // Taken before any page script runs, so a page cannot redirect the report.
    const send = console.log.bind(console);
    const stringify = JSON.stringify.bind(JSON);
    const FormDataOf = FormData;
    const Params = URLSearchParams;

    function attribute(element, name) {
        return element && element.hasAttribute(name) ? element.getAttribute(name) : null;
    }

    function lineBreaks(text) {
        return String(text).replace(/\r\n|\r|\n/g, '\r\n');
    }

    // FormData leaves the submit button out; a hidden stand-in at the button's place puts its
    // name=value where the browser sends it. (An image button's click position is not known here.)
    function entries(form, submitter) {
        let standIn = null;
        if (submitter && submitter.name && submitter.type !== 'image' && !submitter.disabled) {
            standIn = document.createElement('input');
            standIn.type = 'hidden';
            standIn.name = submitter.name;
            standIn.value = submitter.value;
            if (submitter.hasAttribute('form'))
                standIn.setAttribute('form', submitter.getAttribute('form'));
            submitter.after(standIn);
        }
        try {
            return Array.from(new FormDataOf(form));
        } finally {
            if (standIn)
                standIn.remove();
        }
    }

    function report(form, submitter) {
        try {
            const method = (attribute(submitter, 'formmethod') || attribute(form, 'method') || 'get').toLowerCase();
            if (method === 'dialog')
                return;
            const target = attribute(submitter, 'formaction') || attribute(form, 'action') || document.URL;
            const action = new URL(target, document.baseURI).href;
            const pairs = entries(form, submitter).map(([name, value]) =>
                [lineBreaks(name), value instanceof File ? value.name : lineBreaks(value)]);
            send(prefix + stringify({action: action, post: method === 'post', body: new Params(pairs).toString()}));
        } catch (e) {
            // Without a report the host announces the navigation without a body.
        }
    }

    // Decide once the page's own handlers have run: they may still fill in fields or cancel.
    window.addEventListener('submit', (event) => {
        const form = event.target;
        if (!(form instanceof HTMLFormElement))
            return;
        const submitter = event.submitter;
        window.addEventListener('submit', (late) => {
            if (late === event && !event.defaultPrevented)
                report(form, submitter);
        }, {once: true});
    }, true);

    // form.submit() fires no submit event (requestSubmit() does, and is caught above).
    const nativeSubmit = HTMLFormElement.prototype.submit;
    HTMLFormElement.prototype.submit = function () {
        report(this, null);
        return nativeSubmit.call(this);
    };
})();
