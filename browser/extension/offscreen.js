// Chromium's way for the worker to write the clipboard: a document of the
// extension's own that copies what it is sent.
'use strict';

chrome.runtime.onMessage.addListener((message, sender, reply) => {
  if (message.type !== 'copy' || sender.id !== chrome.runtime.id) return false;
  const box = document.getElementById('copied');
  box.value = message.text;
  box.select();
  reply(document.execCommand('copy'));
  return false;
});
