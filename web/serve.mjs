// A static file server for the site folder, on 127.0.0.1 only (make web-run; the browser test).
//   node web/serve.mjs SITE_DIR [PORT]     (PORT 0 or absent: any free port; the address is printed)
import http from 'node:http';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png', '.json': 'application/json',
};

export function serve(root, port = 0) {
  root = path.resolve(root);
  const server = http.createServer((req, res) => {
    let rel;
    try { rel = decodeURIComponent(new URL(req.url, 'http://x').pathname); } catch { rel = null; }
    const file = rel && path.resolve(root, '.' + (rel.endsWith('/') ? rel + 'index.html' : rel));
    // Nothing outside the site folder is served.
    if (!file || (file !== root && !file.startsWith(root + path.sep))) { res.writeHead(404); res.end(); return; }
    fs.readFile(file, (err, data) => {
      if (err) { res.writeHead(404); res.end('not found'); return; }
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}

if (process.argv[1] && fileURLToPath(import.meta.url) === path.resolve(process.argv[1])) {
  const [root, port] = process.argv.slice(2);
  if (!root || !fs.existsSync(path.join(root, 'index.html'))) {
    console.error('usage: node web/serve.mjs SITE_DIR [PORT]   (SITE_DIR: the folder make web wrote)');
    process.exit(2);
  }
  const server = await serve(root, Number(port || 0));
  console.log(`Nightlatch: http://127.0.0.1:${server.address().port}/   (Ctrl+C stops)`);
}
