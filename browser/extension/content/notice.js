// A short notice in the page's corner, in a closed shadow root so that the
// page's styles and scripts leave it be: what the context menu copied.
'use strict';

const kNoticeMs = 4000;

function showNotice(text) {
  const host = document.createElement('linkcoder-notice');
  const root = host.attachShadow({ mode: 'closed' });
  const box = document.createElement('div');
  box.textContent = text;
  box.style.cssText =
    'position:fixed;z-index:2147483647;right:16px;bottom:16px;max-width:360px;padding:8px 12px;' +
    'font:13px/1.5 sans-serif;color:#fff;background:rgba(32,32,32,.92);border-radius:4px;white-space:pre-line';
  root.append(box);
  document.documentElement.append(host);
  setTimeout(() => host.remove(), kNoticeMs);
}

function showCopied({ copied, leftOut }) {
  const lines = [copied === 0 ? '没有可复制的下载地址' : `已复制 ${copied} 个真实地址`];
  if (leftOut > 0) lines.push(`${leftOut} 个链接无法解密或不是下载地址，没有复制`);
  showNotice(lines.join('\n'));
}
