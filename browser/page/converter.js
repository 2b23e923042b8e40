// The converter of the popup and the offline page: the window's input box,
// output box and six buttons, which do what the window's do (the module's
// form), with its messages and their details, and a line mode that converts
// each line of the input box on its own.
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

function showMessage({ message, detail }) {
  document.getElementById('MessageText').textContent = message;
  document.getElementById('MessageDetail').textContent = detail;
  messageBox.showModal();
}

// A button as the window's form does it, on the whole input box, or on each
// of its lines in line mode.
function convert(linkcoder, button) {
  const index = Number(button.dataset.button);
  if (!lineMode.checked) {
    const pressed = linkcoder.press(index, input.value);
    output.value = pressed.output;
    if (pressed.message !== undefined) showMessage(pressed);
    return;
  }
  const lines = input.value.replace(/\n$/, '').split('\n');
  const failures = [];
  const results = lines.map((line, number) => {
    const pressed = linkcoder.press(index, line);
    if (pressed.message !== undefined) failures.push(`第 ${number + 1} 行：${pressed.message}${pressed.detail && ` ${pressed.detail}`}`);
    return pressed.output;
  });
  output.value = results.join('\n');
  if (failures.length > 0) showMessage({ message: failures.join('\n'), detail: '' });
}

// A click into the input box empties it, as the window's does; Ctrl+Z brings the text back.
input.addEventListener('click', () => {
  input.select();
  document.execCommand('delete');
});

wasmBytes()
  .then((bytes) => loadLinkcoder(bytes))
  .then((linkcoder) => {
    for (const button of document.querySelectorAll('button[data-button]')) {
      button.addEventListener('click', () => convert(linkcoder, button));
    }
    document.body.dataset.ready = 'true';
  });
