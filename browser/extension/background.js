// The extension's worker (Chromium's service worker, Firefox's background
// script): the module decodes a page's links, sent in one message, and the
// context menu's links and selections. Nothing leaves the machine.
'use strict';

if (typeof importScripts === 'function') importScripts('lib/linkcoder-module.js', 'lib/linkcoder.js');

let loading;
function linkcoder() {
  loading ??= fetch(chrome.runtime.getURL('lib/linkcoder-module.wasm'))
    .then((response) => response.arrayBuffer())
    .then((bytes) => loadLinkcoder(new Uint8Array(bytes)));
  return loading;
}

// Only these become a link's href: an address of any other scheme (ed2k:,
// javascript:, data:, file:) is shown and copied, never followed. The address
// is one line with its spaces and control characters escaped, so its start
// is its scheme.
const kFollowed = /^(?:https?:\/\/|ftp:\/\/|magnet:)/i;

function followable(address) {
  return kFollowed.test(address);
}

// What becomes of an href: nothing when it holds no link; else the title
// that names the file, the address and the link, and the href to follow.
function rewrite(found) {
  if (found === undefined) return null;
  if (found.status !== 'decoded') return { title: `${found.message}\n原链接：${found.link}` };
  const lines = [];
  if (found.fileName !== '') lines.push(`文件名：${found.fileName}`);
  lines.push(`真实地址：${found.address}`, `原链接：${found.link}`);
  const title = lines.join('\n');
  return followable(found.address) ? { title, href: found.address } : { title };
}

// Each href on a line of its own: the first link found on a line is its href's.
async function rewriteLinks(hrefs) {
  const module = await linkcoder();
  const first = new Map();
  // A line break in an href (the page's) ends no line but its own.
  const lines = hrefs.map((href) => href.replace(/[\r\n]/g, ' '));
  for (const found of module.scanMany(lines.join('\n'))) {
    if (!first.has(found.line)) first.set(found.line, found);
  }
  return hrefs.map((href, index) => rewrite(first.get(index + 1)));
}

// The real addresses in `texts`, each once, in the order found.
async function addressesIn(texts) {
  const module = await linkcoder();
  const addresses = texts.flatMap((text) =>
    module.scan(text).filter((found) => found.status === 'decoded').map((found) => found.address),
  );
  return [...new Set(addresses)];
}

// Chromium writes the clipboard from an offscreen document; Firefox's
// background script has a document of its own.
async function copy(text) {
  if (!chrome.offscreen) return navigator.clipboard.writeText(text);
  const url = chrome.runtime.getURL('offscreen.html');
  const open = await chrome.runtime.getContexts({ documentUrls: [url] });
  if (open.length === 0) {
    await chrome.offscreen.createDocument({
      url,
      reasons: ['CLIPBOARD'],
      justification: '把真实地址复制到剪贴板',
    });
  }
  return chrome.runtime.sendMessage({ type: 'copy', text });
}

const kMenu = {
  'copy-address': { title: '复制真实地址', contexts: ['link'] },
  'copy-all': { title: '复制全部真实地址', contexts: ['link', 'selection', 'page'] },
};

// The menu's handler, as the browser calls it on a click.
async function onMenuClicked(info, tab) {
  const asked = { frameId: info.frameId ?? 0 };
  const type = info.menuItemId === 'copy-address' ? 'menu-link' : 'menu-texts';
  const texts = await chrome.tabs.sendMessage(tab.id, { type }, asked).catch(() => null);
  const fallback = info.menuItemId === 'copy-address' ? [info.linkUrl] : [info.selectionText];
  const addresses = await addressesIn((texts ?? fallback).filter(Boolean));
  if (addresses.length > 0) await copy(addresses.join('\n'));
  return addresses;
}
globalThis.onMenuClicked = onMenuClicked;

chrome.runtime.onInstalled.addListener(() => {
  for (const [id, item] of Object.entries(kMenu)) chrome.contextMenus.create({ id, ...item });
});
chrome.contextMenus.onClicked.addListener(onMenuClicked);

chrome.runtime.onMessage.addListener((message, sender, reply) => {
  if (message.type !== 'links' || sender.id !== chrome.runtime.id) return false;
  rewriteLinks(message.hrefs).then(reply);
  return true;
});
