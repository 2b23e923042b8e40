// The browser the tests run in, LINKCODER_BROWSER ("chromium" or "firefox"),
// and what they share whichever it is.
const fs = require('node:fs');
const path = require('node:path');

const kDrivers = { chromium: './drivers/chromium.js', firefox: './drivers/firefox.js' };

function driver() {
  const name = process.env.LINKCODER_BROWSER ?? 'chromium';
  if (!(name in kDrivers)) throw new Error(`LINKCODER_BROWSER must be one of ${Object.keys(kDrivers)}, not ${name}`);
  return require(kDrivers[name]);
}

// The downloads in `folder` once they are whole: the browsers write a file
// under another name (.org.chromium.*, .crdownload, .part) and give it its
// own when done.
function finishedDownloads(folder) {
  const names = fs.readdirSync(folder);
  if (names.some((name) => /^\.org\.chromium\.|\.(crdownload|part)$/.test(name))) return null;
  const finished = names.filter((name) => fs.statSync(path.join(folder, name)).size > 0);
  return finished.length > 0 ? finished : null;
}

// Waits until `folder` holds finished downloads, and gives their names.
function waitForDownloads(folder, timeoutMs = 10000) {
  return new Promise((resolve, reject) => {
    const check = () => {
      const found = finishedDownloads(folder);
      if (found === null) return;
      watcher.close();
      clearTimeout(timer);
      resolve(found.sort());
    };
    const watcher = fs.watch(folder, check);
    const timer = setTimeout(() => {
      watcher.close();
      reject(new Error(`no finished download in ${folder}: ${fs.readdirSync(folder)}`));
    }, timeoutMs);
    check();
  });
}

module.exports = { driver, waitForDownloads };
