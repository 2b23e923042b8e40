// The extension's worker (Chromium's service worker, Firefox's background
// script): the module finds and decodes the links of a page's texts, sent in
// packed messages, and of the context menu's links and selections; clicks
// are saved through the downloads API (worker/downloads.js) and counted on
// the badge (worker/badge.js). Nothing leaves the machine.
'use strict';

if (typeof importScripts === 'function') {
  importScripts('lib/linkcoder-module.js', 'lib/linkcoder.js', 'content/records.js', 'worker/downloads.js', 'worker/badge.js');
}

let loading;
function linkcoder() {
  loading ??= fetch(chrome.runtime.getURL('lib/linkcoder-module.wasm'))
    .then((response) => response.arrayBuffer())
    .then((bytes) => loadLinkcoder(new Uint8Array(bytes)));
  return loading;
}
// Started as the worker starts, which a page's first message does while the
// page is still loading (content/content.js): its links need the module soon.
linkcoder().catch(() => {});

// The addresses in `texts` that a download follows, each once, in the order
// found, and how many other links were left out.
async function addressesIn(texts) {
  const module = await linkcoder();
  const index = texts.map((text) => `t${text.length}`).join('');
  const addresses = new Set();
  const leftOut = new Set();
  const wrapped = texts.map((text) => ({ text }));
  for (const { sent, start, end, gives, address } of recordsOf(module.pageLinks(texts.join(''), index), wrapped)) {
    if (gives === 'd') addresses.add(address);
    else leftOut.add(sent.text.slice(start, end));
  }
  return { addresses: [...addresses], leftOut: leftOut.size };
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

// The menu's handler, as the browser calls it on a click. The page is told
// what was copied and what was left out.
async function onMenuClicked(info, tab) {
  const asked = { frameId: info.frameId ?? 0 };
  const type = info.menuItemId === 'copy-address' ? 'menu-link' : 'menu-texts';
  const texts = await chrome.tabs.sendMessage(tab.id, { type }, asked).catch(() => null);
  const fallback = info.menuItemId === 'copy-address' ? [info.linkUrl] : [info.selectionText];
  const found = await addressesIn((texts ?? fallback).filter(Boolean));
  if (found.addresses.length > 0) await copy(found.addresses.join('\n'));
  await chrome.tabs.sendMessage(tab.id, { type: 'copied', copied: found.addresses.length, leftOut: found.leftOut }, asked).catch(() => {});
  return found;
}
globalThis.onMenuClicked = onMenuClicked;

chrome.runtime.onInstalled.addListener(() => {
  for (const [id, item] of Object.entries(kMenu)) chrome.contextMenus.create({ id, ...item });
});
chrome.contextMenus.onClicked.addListener(onMenuClicked);

chrome.runtime.onMessage.addListener((message, sender, reply) => {
  if (sender.id !== chrome.runtime.id) return false;
  switch (message.type) {
    case 'links':
      // A batch the module cannot read gets null: the content script splits it.
      linkcoder()
        .then((module) => reply(module.pageLinks(message.texts, message.index)))
        .catch(() => reply(null));
      return true;
    case 'download':
      saveLink(message).then(reply, () => reply(false));
      return true;
    case 'count':
      countLinks(message, sender);
      return false;
    default:
      return false;
  }
});
