// The extension and the offline page in a real browser, headless: Debian's
// chromium or firefox-esr (LINKCODER_BROWSER, through drivers/), one set of
// tests for both. Pages are served here on 127.0.0.1: the GBK download page
// of the fixtures, a page that adds its links with script, hostile links, a
// download. It leaves screenshots in LINKCODER_SCREENSHOTS.
// LINKCODER_EXTENSION_DIR: build_extension.sh's output.
const { test, before, after } = require('node:test');
const assert = require('node:assert/strict');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { loadModule } = require('./module_fixture.js');
const { driver, waitForDownloads } = require('./browser_driver.js');
const { serve, html } = require('./test_server.js');

const built = path.resolve(process.env.LINKCODER_EXTENSION_DIR);
const fixtures = path.join(__dirname, '../../tests/fixtures');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'linkcoder-browser-'));
const downloads = path.join(scratch, 'downloads');
fs.mkdirSync(downloads);
const { name: browserName, launch } = driver();
const screenshot = (name) => path.join(process.env.LINKCODER_SCREENSHOTS ?? scratch, `${name}-${browserName}.png`);

let linkcoder;
let server;
let browser;

const kDownload = Buffer.from(Array.from({ length: 3000 }, (_, i) => (i * 7919) % 256));

function routes(origin) {
  const link = (address, scheme = 'thunder') => linkcoder.bytes.encodeLink(scheme, Buffer.from(address, 'latin1'));
  const download = (request, response) => {
    response.writeHead(200, { 'content-type': 'application/octet-stream' });
    response.end(kDownload);
  };
  return {
    '/page-gbk.html': { type: 'text/html; charset=gbk', body: fs.readFileSync(path.join(fixtures, 'page-gbk.html')) },
    // The GBK name of the download, as its link carries it: the server is asked for these bytes.
    '/files/%B5%E7%D3%B0.bin': download,
    '/download.html': { body: html(`<a id="download" href="${link(`${origin}/files/\xB5\xE7\xD3\xB0.bin`)}">下载</a>`) },
    '/script.html': {
      body: html('<ul id="list"></ul>', `setTimeout(() => { for (const a of ${JSON.stringify([link('http://example.com/later.zip'), link('http://example.com/x', 'qqdl')])}) {
        const item = document.createElement('li'); const anchor = document.createElement('a');
        anchor.href = a; anchor.textContent = a; item.append(anchor); list.append(item); } }, 300);`),
    },
    '/hostile.html': {
      body: html(
        `<a id="script" href="${link('javascript:document.title="pwned"')}">a</a>
         <a id="markup" href="${link('<img src=x onerror="document.title=1">')}">b</a>
         <a id="ed2k" href="${link('ed2k://|file|a.avi|1|ABC|/', 'qqdl')}">c</a>
         <a id="data" href="${link('data:text/html,<b>x</b>')}">d</a>`,
      ),
    },
  };
}

before(async () => {
  linkcoder = await loadModule();
  server = await serve(routes);
  browser = await launch({ built, profile: path.join(scratch, 'profile'), downloads });
});

after(async () => {
  await browser?.close();
  await server?.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

async function open(url) {
  const page = await browser.browser.newPage();
  await page.goto(url.startsWith('/') ? server.origin + url : url);
  return page;
}

const rewritten = (page, count) =>
  page.waitForFunction((n) => document.querySelectorAll('a[data-linkcoder]').length >= n, { timeout: 5000 }, count);

const anchors = (page) =>
  page.$$eval('a[data-linkcoder]', (all) => all.map((a) => ({ href: a.getAttribute('href'), title: a.title })));

test('gives the links of a GBK page their real addresses and titles', async () => {
  const page = await open('/page-gbk.html');
  await rewritten(page, 3);
  assert.deepEqual(await anchors(page), [
    {
      href: 'http://dl.example.com/%B5%E7%D3%B0.mkv',
      title: '文件名：电影.mkv\n真实地址：http://dl.example.com/%B5%E7%D3%B0.mkv\n原链接：thunder://QUFodHRwOi8vZGwuZXhhbXBsZS5jb20vtefTsC5ta3ZaWg==',
    },
    {
      href: 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt',
      title: '文件名：字幕.srt\n真实地址：http://dl.example.com/%E5%AD%97%E5%B9%95.srt\n原链接：Flashget://W0ZMQVNIR0VUXWh0dHA6Ly9kbC5leGFtcGxlLmNvbS8lRTUlQUQlOTclRTUlQjklOTUuc3J0W0ZMQVNIR0VUXQ==&1926',
    },
    // Inside a redirect's query string.
    {
      href: 'http://example.com/b.rar',
      title: '文件名：b.rar\n真实地址：http://example.com/b.rar\n原链接：thunder://QUFodHRwOi8vZXhhbXBsZS5jb20vYi5yYXJaWg==',
    },
  ]);
  // For the picture: each link with where it now points and its title, listed under the page.
  await page.evaluate(() => {
    const list = document.createElement('pre');
    list.style.cssText = 'border-top: 1px solid #888; padding-top: 8px; font-size: 12px';
    list.textContent = [...document.querySelectorAll('a[data-linkcoder]')]
      .map((a) => `${a.textContent} → ${a.getAttribute('href')}\n${a.title}`)
      .join('\n\n');
    document.body.append(list);
  });
  await page.screenshot({ path: screenshot('browser-page') });
  await page.close();
});

test('a click downloads the real address with the bytes the server sends', async () => {
  const page = await open('/download.html');
  await rewritten(page, 1);
  await page.click('#download');
  const [name] = await waitForDownloads(downloads);
  assert.deepEqual(fs.readFileSync(path.join(downloads, name)), kDownload);
  await page.close();
});

test('handles links that a page adds with script', async () => {
  const page = await open('/script.html');
  await rewritten(page, 2);
  assert.deepEqual((await anchors(page)).map((a) => a.href), ['http://example.com/later.zip', 'http://example.com/x']);
  await page.close();
});

test('links only http, https, ftp and magnet, and sets what a link carries as text', async () => {
  const page = await open('/hostile.html');
  await rewritten(page, 4);
  const found = await page.$$eval('a', (all) =>
    all.map((a) => [a.id, a.getAttribute('href').split(':')[0], a.dataset.linkcoder, a.title.split('\n')[1]]),
  );
  assert.deepEqual(found, [
    ['script', 'thunder', 'shown', '真实地址：javascript:document.title="pwned"'],
    ['markup', 'thunder', 'shown', '真实地址：<img%20src=x%20onerror="document.title=1">'],
    ['ed2k', 'qqdl', 'shown', '真实地址：ed2k://|file|a.avi|1|ABC|/'],
    ['data', 'thunder', 'shown', '真实地址：data:text/html,<b>x</b>'],
  ]);
  await page.click('#script');
  await page.click('#markup');
  assert.equal(await page.evaluate(() => document.querySelectorAll('img, b').length), 0);
  assert.notEqual(await page.title(), 'pwned');
  await page.close();
});

test('the context menu copies the real address of a link, and all of a page', async () => {
  const page = await open('/page-gbk.html');
  await rewritten(page, 3);
  await browser.allowClipboard(server.origin);
  const click = (menuItemId) =>
    browser.inBackground(async (worker, id) => {
      const [tab] = await worker.chrome.tabs.query({ active: true, lastFocusedWindow: true });
      return worker.onMenuClicked({ menuItemId: id, frameId: 0 }, tab);
    }, menuItemId);
  await page.bringToFront();
  await page.click('a[href*="example.com/%E5"]', { button: 'right' });
  assert.deepEqual(await click('copy-address'), ['http://dl.example.com/%E5%AD%97%E5%B9%95.srt']);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt');
  const all = [
    'http://dl.example.com/%B5%E7%D3%B0.mkv', 'http://dl.example.com/%E5%AD%97%E5%B9%95.srt',
    'http://example.com/b.rar', 'ftp://ftp.example.com/pub/软件.zip',
    'ed2k://|file|音乐.mp3|1234|0123456789ABCDEF0123456789ABCDEF|/', 'http://example.com/a.zip',
  ];
  assert.deepEqual(await click('copy-all'), all);
  assert.equal(await page.evaluate(() => navigator.clipboard.readText()), all.join('\n'));
  await page.close();
});

// The six buttons of the window, with its messages, and the line mode.
async function checkConverter(page) {
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  const press = async (button, text, lineMode = false) => {
    await page.evaluate((value, on) => {
      document.getElementById('Memo1').value = value;
      document.getElementById('LineMode').checked = on;
    }, text, lineMode);
    await page.click(`#${button}`);
    const shown = await page.evaluate(() => ({
      output: document.getElementById('Memo2').value,
      message: document.getElementById('Message').open ? document.getElementById('MessageText').textContent : null,
    }));
    if (shown.message !== null) await page.click('#MessageOk');
    return shown;
  };
  const cases = [
    ['Button4', 'abc', { output: 'thunder://QUFhYmNaWg==', message: null }],
    ['Button5', 'abc', { output: 'Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave', message: null }],
    ['Button6', 'abc', { output: 'qqdl://YWJj', message: null }],
    ['Button4', 'http://例子.cn/电影.mkv', { output: 'thunder://QUFodHRwOi8vwP3X0y5jbi+159OwLm1rdlpa', message: null }],
    ['Button1', 'thunder://QUFodHRwOi8vwP3X0y5jbi+159OwLm1rdlpa', { output: 'http://例子.cn/电影.mkv', message: null }],
    ['Button2', 'Flashget://W0ZMQVNIR0VUXWFiY1tGTEFTSEdFVF0==&tornave', { output: 'abc', message: null }],
    ['Button3', 'qqdl://YWJj', { output: 'abc', message: null }],
    // A failure leaves the output box as it was.
    ['Button1', 'qqdl://YWJj', { output: 'abc', message: '你输入的不是迅雷链！' }],
    ['Button2', 'thunder://QUFhYmNaWg==', { output: 'abc', message: '你输入的不是快车链！' }],
    ['Button3', 'QQDL://YWJj', { output: 'abc', message: '你输入的不是QQ旋风链！' }],
    ['Button1', 'thunder://QUFhYmNaWg== ', { output: 'abc', message: '请确认你输入的没有空格！' }],
    ['Button1', 'thunder://QUFhYmNaWg==\n', { output: 'abc', message: '请确认你输入的没有空格！' }],
  ];
  for (const [button, text, expected] of cases) assert.deepEqual(await press(button, text), expected, `${button} ${text}`);
  assert.deepEqual(await press('Button3', 'qqdl://YWJj\nqqdl://YWJ\nqqdl://eHl6\n', true), {
    output: 'abc\n\nxyz',
    message: '第2行：请确认你输入的没有空格！',
  });
  assert.deepEqual(await press('Button6', 'abc\nxyz', true), { output: 'qqdl://YWJj\nqqdl://eHl6', message: null });
}

test('the popup is the window\'s converter', async () => {
  const page = await browser.openExtensionPage('popup.html');
  await page.setViewport({ width: 520, height: 310 });
  await checkConverter(page);
  await page.$eval('#Memo1', (box) => { box.value = 'thunder://QUFodHRwOi8vwP3X0y5jbi+159OwLm1rdlpa'; });
  await page.$eval('#LineMode', (box) => { box.checked = false; });
  await page.click('#Button1');
  await page.screenshot({ path: screenshot('browser-popup') });
  await page.close();
});

test('the offline page works from file://', async () => {
  const page = await open(`file://${path.join(built, 'page', 'index.html')}`);
  await checkConverter(page);
  await page.close();
});
