// A web server on 127.0.0.1 at a port of its own, for the browser tests and
// benchmarks: each address answers with what its route gives.
const http = require('node:http');

// `routes(origin)` maps each path to { body, type, headers } or to a
// function (request, response) that answers itself.
async function serve(routes) {
  let table = {};
  const server = http.createServer((request, response) => {
    const route = table[new URL(request.url, 'http://x').pathname];
    if (route === undefined) return response.writeHead(404).end();
    if (typeof route === 'function') return route(request, response);
    response.writeHead(200, { 'content-type': route.type ?? 'text/html; charset=utf-8', ...route.headers });
    response.end(route.body);
  });
  await new Promise((listening) => server.listen(0, '127.0.0.1', listening));
  const origin = `http://127.0.0.1:${server.address().port}`;
  table = routes(origin);
  return { origin, close: () => new Promise((closed) => server.close(closed)) };
}

const html = (body, script = '') =>
  `<!doctype html><meta charset="utf-8"><body>${body}<script>${script}</script></body>`;

module.exports = { serve, html };
