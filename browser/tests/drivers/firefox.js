// Debian's firefox-esr, headless, driven over WebDriver BiDi, with the
// extension installed as a temporary add-on and a real downloads folder.
const puppeteer = require('puppeteer-core');

// The add-on's id, and the address it gets: fixed, so that its pages can be opened.
const kAddonId = 'linkcoder@quorvin.example';
const kOrigin = 'moz-extension://5d3a2f4e-8c1b-4e7a-9f60-2b7c4d1e8a93';

// `extension` false: the browser alone, to measure against.
async function launch({ built, profile, downloads, extension = true }) {
  const browser = await puppeteer.launch({
    browser: 'firefox',
    executablePath: process.env.LINKCODER_FIREFOX ?? '/usr/bin/firefox-esr',
    headless: true,
    userDataDir: profile,
    args: ['-remote-allow-system-access'],
    extraPrefsFirefox: {
      'network.proxy.type': 0,
      'extensions.webextensions.uuids': JSON.stringify({ [kAddonId]: new URL(kOrigin).host }),
      // navigator.clipboard.readText without asking.
      'dom.events.testing.asyncClipboard': true,
      'browser.download.dir': downloads,
      'browser.download.folderList': 2,
      'browser.download.useDownloadDir': true,
      'browser.download.always_ask_before_handling_new_types': false,
      'browser.download.alwaysOpenPanel': false,
    },
  });
  if (extension) await browser.installExtension(`${built}/firefox`);

  async function openExtensionPage(file) {
    const page = await browser.newPage();
    // Firefox never reports the load of a moz-extension page to the driver.
    await page.goto(`${kOrigin}/${file}`, { timeout: 1000 }).catch(() => {});
    await page.waitForFunction(() => document.readyState === 'complete');
    return page;
  }
  // Opened first, so that the page a test brings to the front is the active tab.
  const backgroundPage = extension ? await openExtensionPage('popup.html') : null;

  return {
    browser,
    extensionUrl: (file) => `${kOrigin}/${file}`,
    openExtensionPage,
    // `fn(background, ...args)` run with the background page's window, from
    // an extension page of its own.
    async inBackground(fn, ...args) {
      return backgroundPage.evaluate(
        `(async () => (${fn})(await browser.runtime.getBackgroundPage(), ...${JSON.stringify(args)}))()`,
      );
    },
    // The testing preference above lets every page read and write it.
    allowClipboard: async () => {},
    close: () => browser.close(),
  };
}

module.exports = { name: 'firefox', launch };
