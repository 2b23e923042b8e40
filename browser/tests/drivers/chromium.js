// Debian's chromium, headless, with the extension loaded unpacked and a real
// downloads folder set in its profile.
const fs = require('node:fs');
const path = require('node:path');
const puppeteer = require('puppeteer-core');

// `extension` false: the browser alone, to measure against.
async function launch({ built, profile, downloads, extension: withExtension = true }) {
  const extension = path.join(built, 'chromium');
  // The profile's own setting: DevTools' download override would make the
  // browser ignore the name the extension gives.
  fs.mkdirSync(path.join(profile, 'Default'), { recursive: true });
  fs.writeFileSync(
    path.join(profile, 'Default', 'Preferences'),
    JSON.stringify({ download: { default_directory: downloads, prompt_for_download: false } }),
  );
  const browser = await puppeteer.launch({
    executablePath: process.env.LINKCODER_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    pipe: true,
    userDataDir: profile,
    ignoreDefaultArgs: ['--disable-extensions'],
    args: [
      '--headless=new', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      ...(withExtension ? [`--disable-extensions-except=${extension}`, `--load-extension=${extension}`] : []),
      ...(process.getuid?.() === 0 ? ['--no-sandbox'] : []),
    ],
  });
  const workerTarget = () => browser.waitForTarget((target) => target.type() === 'service_worker');
  const origin = withExtension ? `chrome-extension://${new URL((await workerTarget()).url()).host}` : null;

  return {
    browser,
    // The address of one of the extension's pages.
    extensionUrl: (file) => `${origin}/${file}`,
    async openExtensionPage(file) {
      const page = await browser.newPage();
      await page.goto(`${origin}/${file}`);
      return page;
    },
    // `fn(worker, ...args)` run in the extension's worker, which may have
    // been stopped and started again since the last call.
    async inBackground(fn, ...args) {
      const worker = await (await workerTarget()).worker();
      return worker.evaluate(`(${fn})(globalThis, ...${JSON.stringify(args)})`);
    },
    async allowClipboard(origin) {
      await browser.defaultBrowserContext().overridePermissions(origin, ['clipboard-read', 'clipboard-write']);
    },
    close: () => browser.close(),
  };
}

module.exports = { name: 'chromium', launch };
