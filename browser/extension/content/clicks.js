// Clicks on the links the extension gave a real address. They are taken in
// the capture phase, before the page's own handlers, which on download pages
// often cancel them. A plain left click on an http or https address saves the
// file under its name through the worker's downloads API; when that fails,
// the click goes to the browser after all, as does any other click.
'use strict';

// Links whose click goes to the browser this once.
const handedOn = new WeakSet();

function rewrittenLink(event) {
  const link = event.target instanceof Element ? event.target.closest('a[data-linkcoder="rewritten"], area[data-linkcoder="rewritten"]') : null;
  return link !== null && originalLink.has(link) ? link : null;
}

function onClick(event) {
  const link = rewrittenLink(event);
  if (link === null) return;
  event.stopImmediatePropagation();
  const plain = event.button === 0 && !(event.ctrlKey || event.shiftKey || event.altKey || event.metaKey);
  if (handedOn.delete(link) || !plain || !savedAs.has(link)) return;
  event.preventDefault();
  toWorker({ type: 'download', url: link.getAttribute('href'), fileName: savedAs.get(link) }).then((saved) => {
    if (saved === true) return;
    handedOn.add(link);
    link.click();
  });
}

addEventListener('click', onClick, true);
// A middle click opens the address the link has now, without the page's say.
addEventListener('auxclick', (event) => rewrittenLink(event) && event.stopImmediatePropagation(), true);
