// The converter of the popup and the offline page: the window's input box,
// output box and six buttons, with its messages, and a line mode that
// converts each line of the input box on its own.
'use strict';

const kBase64Wasm = globalThis.linkcoderWasmBase64;  // the offline page's copy of the module

async function wasmBytes() {
  if (kBase64Wasm !== undefined) return Uint8Array.from(atob(kBase64Wasm), (c) => c.charCodeAt(0));
  const response = await fetch('lib/linkcoder-module.wasm');
  return new Uint8Array(await response.arrayBuffer());
}

const input = document.getElementById('Memo1');
const output = document.getElementById('Memo2');
const lineMode = document.getElementById('LineMode');
const messageBox = document.getElementById('Message');

function showMessage(text) {
  document.getElementById('MessageText').textContent = text;
  messageBox.showModal();
}

// The box's text as the window's box gives it: each line break CR LF.
const boxText = (text) => text.replace(/\n/g, '\r\n');

function convertOne(linkcoder, scheme, direction, text) {
  if (direction === 'encode') return { text: linkcoder.encodeTyped(scheme, text) };
  const result = linkcoder.decodeTyped(scheme, text);
  return result.status === 'decoded' ? { text: result.text } : { message: result.message };
}

function convert(linkcoder, button) {
  const { scheme, direction } = button.dataset;
  if (!lineMode.checked) {
    const result = convertOne(linkcoder, scheme, direction, boxText(input.value));
    if (result.message !== undefined) return showMessage(result.message);
    output.value = result.text;
    return;
  }
  const lines = input.value.replace(/\n$/, '').split('\n');
  const failures = [];
  const results = lines.map((line, index) => {
    const result = convertOne(linkcoder, scheme, direction, line);
    if (result.message === undefined) return result.text;
    failures.push(`第${index + 1}行：${result.message}`);
    return '';
  });
  output.value = results.join('\n');
  if (failures.length > 0) showMessage(failures.join('\n'));
}

// A click into the input box empties it, as the window's does; Ctrl+Z brings the text back.
input.addEventListener('click', () => {
  input.select();
  document.execCommand('delete');
});

wasmBytes()
  .then((bytes) => loadLinkcoder(bytes))
  .then((linkcoder) => {
    for (const button of document.querySelectorAll('button[data-scheme]')) {
      button.addEventListener('click', () => convert(linkcoder, button));
    }
    document.body.dataset.ready = 'true';
  });
