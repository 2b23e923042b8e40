// The extension's speed in a real browser (LINKCODER_BROWSER: chromium or
// firefox), side by side in one run, medians of five rounds:
// - 10,000 Thunder links through the extension's path (the content script's
//   own batching, packing and records, the worker and its module, the
//   titles) against a plain atob loop over the same links, in an extension page;
// - a page of 100,000 links: its load event and all its links marked, with
//   the extension; its load event with the extension doing no work (its
//   content scripts emptied: the browser's own cost of a content script on
//   such a page) and in a browser without the extension;
// - a tab that keeps adding 36 MB links: how long a fresh tab's link then
//   takes to be marked, against the same with no such tab.
// Usage: bench/browser.sh [WASM_BUILD_DIR]
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const browserTests = path.join(__dirname, '../browser/tests');
const { driver } = require(path.join(browserTests, 'browser_driver.js'));
const { serve, html } = require(path.join(browserTests, 'test_server.js'));
const { loadModule } = require(path.join(browserTests, 'module_fixture.js'));

const built = path.resolve(process.env.LINKCODER_EXTENSION_DIR);
const kRounds = 5;
const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1];

// Marks counted in the page as the extension writes them, from the start of navigation.
const kCountMarks = `window.marksDone = new Promise((done) => { let marks = 0;
  new MutationObserver((mutations) => { for (const m of mutations) if (m.attributeName === 'data-linkcoder') marks += 1;
    if (marks >= Number(document.body.dataset.links)) done(performance.now()); })
  .observe(document, { subtree: true, attributes: true, attributeFilter: ['data-linkcoder'] }); });`;

function routes(linkcoder) {
  const link = (i) => linkcoder.bytes.encodeLink('thunder', Buffer.from(`http://dl.example.com/${i}/file.zip`));
  const many = Array.from({ length: 100000 }, (_, i) => `<a href="${link(i)}">${i}</a>`).join(' ');
  const huge = `thunder://${'QUFB'.repeat(9000000)}`;
  return () => ({
    '/many.html': { body: `<!doctype html><meta charset="utf-8"><body data-links="100000"><script>${kCountMarks}</script>${many}</body>` },
    '/one.html': { body: `<!doctype html><meta charset="utf-8"><body data-links="1"><script>${kCountMarks}</script><a href="${link(1)}">1</a></body>` },
    '/busy.html': {
      body: html('', `const huge = ${JSON.stringify(huge)}; setInterval(() => { const a = document.createElement('a'); a.href = huge; document.body.append(a); }, 3000);`),
    },
  });
}

async function pageFigures(browser, url, withMarks) {
  const page = await browser.newPage();
  await page.goto(url, { waitUntil: 'load', timeout: 120000 });
  const load = await page.evaluate(() => performance.getEntriesByType('navigation')[0].loadEventStart);
  const marks = withMarks ? await page.evaluate(() => window.marksDone) : null;
  await page.close();
  return { load, marks };
}

// The extension's path for `links`, as the content script takes it, and the atob loop.
async function pathFigures(extension, linkcoder) {
  const links = Array.from({ length: 10000 }, (_, i) =>
    linkcoder.bytes.encodeLink('thunder', Buffer.from(`http://dl.example.com/${i}/file.zip`)),
  );
  const page = await extension.openExtensionPage('popup.html');
  for (const file of ['texts.js', 'records.js', 'batches.js', 'marks.js']) {
    await page.evaluate(fs.readFileSync(path.join(built, 'webext/content', file), 'utf8'));
  }
  const viaExtension = (all) => {
    const start = performance.now();
    const titles = [];
    return sendTexts(all.map((text) => ({ kind: 'h', text })), (records) => {
      for (const record of records) titles.push(titleOf(record, linkText(record)));
    }).then(() => ({ ms: performance.now() - start, count: titles.length }));
  };
  const naive = (all) => {
    const start = performance.now();
    const addresses = all.map((one) => atob(one.slice('thunder://'.length)).slice(2, -2));
    return { ms: performance.now() - start, count: addresses.length };
  };
  const rounds = { naive: [], extension: [] };
  for (let round = 0; round < kRounds; round += 1) {
    rounds.naive.push(await page.evaluate(naive, links));
    rounds.extension.push(await page.evaluate(viaExtension, links));
  }
  await page.close();
  for (const result of [...rounds.naive, ...rounds.extension]) {
    if (result.count !== links.length) throw new Error(`${result.count} of ${links.length} links`);
  }
  return { naive: median(rounds.naive.map((r) => r.ms)), extension: median(rounds.extension.map((r) => r.ms)) };
}

// The built extension with its content scripts emptied, in `folder`.
function idleExtension(folder) {
  for (const browser of ['chromium', 'firefox']) {
    fs.cpSync(path.join(built, browser), path.join(folder, browser), { recursive: true });
    const manifestFile = path.join(folder, browser, 'manifest.json');
    const manifest = JSON.parse(fs.readFileSync(manifestFile, 'utf8'));
    manifest.content_scripts[0].js = ['idle.js'];
    delete manifest.content_scripts[0].css;
    fs.writeFileSync(manifestFile, JSON.stringify(manifest));
    fs.writeFileSync(path.join(folder, browser, 'idle.js'), "'use strict';\n");
  }
  return folder;
}

async function main() {
  const { name, launch } = driver();
  const linkcoder = await loadModule();
  const server = await serve(routes(linkcoder));
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'linkcoder-bench-'));
  const launched = (folder, options = {}) =>
    launch({ built, profile: path.join(scratch, folder), downloads: scratch, ...options });
  const extension = await launched('with');
  const idle = await launched('idle', { built: idleExtension(path.join(scratch, 'idle-extension')) });
  const bare = await launched('without', { extension: false });
  try {
    const figures = { browser: name, path: await pathFigures(extension, linkcoder) };
    const rounds = { with: [], idle: [], without: [] };
    for (let round = 0; round < kRounds; round += 1) {
      rounds.with.push(await pageFigures(extension.browser, `${server.origin}/many.html`, true));
      rounds.idle.push(await pageFigures(idle.browser, `${server.origin}/many.html`, false));
      rounds.without.push(await pageFigures(bare.browser, `${server.origin}/many.html`, false));
    }
    figures.page = {
      loadWithout: median(rounds.without.map((r) => r.load)),
      loadIdle: median(rounds.idle.map((r) => r.load)),
      loadWith: median(rounds.with.map((r) => r.load)),
      marksWith: median(rounds.with.map((r) => r.marks)),
    };
    const fresh = async () => {
      const times = [];
      for (let round = 0; round < kRounds; round += 1) {
        const { marks } = await pageFigures(extension.browser, `${server.origin}/one.html`, true);
        times.push(marks);
      }
      return median(times);
    };
    const quiet = await fresh();
    const busy = await extension.browser.newPage();
    await busy.goto(`${server.origin}/busy.html`);
    figures.freshTab = { quiet, busy: await fresh() };
    await busy.close();
    console.log(JSON.stringify(figures, null, 1));
  } finally {
    await extension.close();
    await idle.close();
    await bare.close();
    await server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
