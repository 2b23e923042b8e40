// The built module for the Node.js tests: LINKCODER_MODULE_DIR names the
// folder with linkcoder-module.js and .wasm.
const fs = require('node:fs');
const path = require('node:path');
const { loadLinkcoder } = require('../lib/linkcoder.js');

function moduleFile(name) {
  const dir = process.env.LINKCODER_MODULE_DIR;
  if (!dir) throw new Error('LINKCODER_MODULE_DIR must name the built module');
  return path.resolve(dir, name);
}

function loadModule() {
  const createModule = require(moduleFile('linkcoder-module.js'));
  return loadLinkcoder(fs.readFileSync(moduleFile('linkcoder-module.wasm')), createModule);
}

const hex = (bytes) => Buffer.from(bytes).toString('hex');
const fromHex = (text) => new Uint8Array(Buffer.from(text, 'hex'));

module.exports = { loadModule, hex, fromHex };
