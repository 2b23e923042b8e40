// A click on a link to an http or https address the extension gave it: the
// file is saved under its name through the downloads API. When the API
// refuses, or the download stops before its first byte (a server that wants
// the page as Referer, which the API does not send, answers 403), the
// content script hands the click to the browser instead.
'use strict';

// Resolves to whether the download `id` got its first byte (true) or ended
// before it (false).
function firstByte(id) {
  return new Promise((resolve) => {
    const settle = (got) => {
      chrome.downloads.onChanged.removeListener(onChanged);
      clearInterval(poll);
      resolve(got);
    };
    const check = async () => {
      const [item] = await chrome.downloads.search({ id });
      if (item === undefined) return settle(false);
      if (item.bytesReceived > 0 || item.state === 'complete') return settle(true);
      if (item.state === 'interrupted') settle(false);
    };
    const onChanged = (delta) => {
      if (delta.id === id) check();
    };
    chrome.downloads.onChanged.addListener(onChanged);
    // Neither browser tells when bytes arrive, only when the state changes.
    const poll = setInterval(check, 100);
    check();
  });
}

// Saves `url` as the file the module names after `fileName`; whether it did.
async function saveLink({ url, fileName }) {
  const filename = (await linkcoder()).downloadName(fileName);
  let id;
  try {
    id = await chrome.downloads.download({ url, conflictAction: 'uniquify', ...(filename && { filename }) });
  } catch {
    return false;
  }
  if (await firstByte(id)) return true;
  // The browser's own handling gets it: no failed entry beside it in the list.
  await chrome.downloads.erase({ id }).catch(() => {});
  return false;
}
