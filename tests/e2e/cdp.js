// What the browser build's end-to-end tests share: Debian's headless Chromium
// driven over the DevTools protocol on a pipe (JSON messages ended by a NUL),
// and what a test does with its tab: evaluate, wait, check, a screenshot, the
// canvas' pixels, keys. Each test holds one driver:
//
//   const t = cdp.driver("web e2e", SHOTS_FOLDER);
//   t.needs(BUILD_WEB_FOLDER);   // exits 77 (skipped) without Chromium or the build
//   t.start("1280,800");         // the browser, its window that size
//   await t.openTab(800, 600, false);
//   t.check(await t.evaluate("..."), "what it shows");
"use strict";

const child_process = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const SKIP = 77;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));

// Chromium's helper processes may still be writing in a folder as it ends.
async function removeFolder(folder) {
  for (let k = 0; k < 20; ++k) {
    try {
      fs.rmSync(folder, { recursive: true, force: true });
      return;
    } catch (e) {
      await sleep(100);
    }
  }
}

// Chromium with a profile of its own, answering on its DevTools pipe.
class Browser {
  constructor(windowSize) {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvo-chromium-"));
    const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--user-data-dir=" + this.profile,
      "--remote-debugging-pipe", "--window-size=" + windowSize, "--mute-audio", "about:blank"];
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
    this.proc = child_process.spawn(chromium, flags, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    // What Chromium said, to tell why it ended before its time.
    this.said = "";
    this.proc.stderr.on("data", (chunk) => { this.said = (this.said + chunk).slice(-20000); });
    this.next = 1;
    this.waiting = new Map();
    this.closing = false;
    this.gone = null;
    // A pipe broken by Chromium's end is reported by that end, not as a stack.
    for (const pipe of [this.proc.stdio[3], this.proc.stdio[4]]) pipe.on("error", () => {});
    this.proc.once("exit", (code, signal) => {
      if (this.closing) return;
      this.gone = new Error(this.whyEnded(code, signal));
      for (const waiter of this.waiting.values()) waiter.reject(this.gone);
      this.waiting.clear();
    });
    let buffer = Buffer.alloc(0);
    this.proc.stdio[4].on("data", (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1)) {
        const message = JSON.parse(buffer.subarray(0, end).toString());
        const waiter = this.waiting.get(message.id);
        if (!waiter) continue;  // an event: the tests ask rather than listen
        this.waiting.delete(message.id);
        message.error ? waiter.reject(new Error(JSON.stringify(message.error))) : waiter.resolve(message.result);
      }
    });
  }
  whyEnded(code, signal) {
    const how = signal ? "killed by " + signal : "with status " + code;
    if (/No usable sandbox/.test(this.said)) {
      return "Chromium ended " + how + ": it has no usable sandbox here (not root, and no user namespaces, " +
        "as in a chroot or a container): install its setuid sandbox, Debian's chromium-sandbox package " +
        "(apt-get install chromium-sandbox)";
    }
    const lines = this.said.trim().split("\n").slice(-5).join(" | ");
    return "Chromium ended " + how + (lines ? ", saying: " + lines : ", saying nothing");
  }
  send(method, params = {}, sessionId) {
    if (this.gone) return Promise.reject(this.gone);
    const id = this.next++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    this.proc.stdio[3].write(JSON.stringify(message) + "\0");
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }
  async close() {
    this.closing = true;
    if (this.proc.exitCode === null && this.proc.signalCode === null) {
      const exited = new Promise((r) => this.proc.once("exit", r));
      this.proc.kill();
      await Promise.race([exited, sleep(5000)]);
    }
    await removeFolder(this.profile);
  }
}

const keys = {
  Space: { key: " ", code: "Space", windowsVirtualKeyCode: 32 },
  Enter: { key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 },
  Escape: { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 },
  ArrowLeft: { key: "ArrowLeft", code: "ArrowLeft", windowsVirtualKeyCode: 37 },
  ArrowUp: { key: "ArrowUp", code: "ArrowUp", windowsVirtualKeyCode: 38 },
  ArrowRight: { key: "ArrowRight", code: "ArrowRight", windowsVirtualKeyCode: 39 },
  ArrowDown: { key: "ArrowDown", code: "ArrowDown", windowsVirtualKeyCode: 40 },
};
for (const c of "ABCDEFGHIJKLMNOPQRSTUVWXYZ") {
  keys[c] = { key: c.toLowerCase(), code: "Key" + c, windowsVirtualKeyCode: c.charCodeAt(0) };
}

// A static server of the folder site on the loopback, on listen()'s port.
// missing: a path it answers 404 for; pages: more pages by path, their HTML.
// A version set on the server is the service worker's, as a new build's
// would be.
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css",
  ".png": "image/png", ".webmanifest": "application/manifest+json" };
function serve(site, { missing = null, pages = {} } = {}) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (Object.hasOwn(pages, name)) {
      res.writeHead(200, { "Content-Type": "text/html" });
      res.end(pages[name]);
      return;
    }
    const file = path.join(site, name === "/" ? "index.html" : name);
    if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile() || name === missing) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
    if (name === "/sw.js" && server.version) {
      res.end(fs.readFileSync(file, "utf8").replace(/kelvo-[0-9a-f]{16}/, "kelvo-" + server.version));
      return;
    }
    fs.createReadStream(file).pipe(res);
  });
  server.sockets = new Set();
  server.on("connection", (s) => { server.sockets.add(s); s.on("close", () => server.sockets.delete(s)); });
  return server;
}
function listen(server, port = 0) { return new Promise((r) => server.listen(port, "127.0.0.1", r)); }
// Closed with its connections, which would keep it open.
function stop(server) {
  for (const s of server.sockets) s.destroy();
  return new Promise((r) => server.close(r));
}

// One test's browser, the tab it talks to (session and target, which the
// test may set to another tab's), its screenshots in shots and its failures.
function driver(name, shots) {
  const t = { browser: null, session: undefined, target: undefined, failures: 0 };

  t.skip = (why) => {
    console.log(name + " skipped: " + why);
    process.exit(SKIP);
  };
  t.needs = (site) => {
    if (!chromium) t.skip("Chromium is not installed (Debian's chromium package)");
    if (!fs.existsSync(path.join(site, "index.html"))) t.skip("no browser build in " + site + " (make web needs emscripten)");
  };
  t.start = (windowSize) => { t.browser = new Browser(windowSize); };
  t.close = async () => { if (t.browser) await t.browser.close(); };

  // A command of the browser (no session) or of a tab; cmd is the test's tab's.
  t.send = (method, params, sessionId) => t.browser.send(method, params, sessionId);
  t.cmd = (method, params) => t.browser.send(method, params, t.session);

  // A new tab of the same browser (its storage is the others'), the test's.
  t.openTab = async (width, height, mobile) => {
    ({ targetId: t.target } = await t.send("Target.createTarget", { url: "about:blank" }));
    ({ sessionId: t.session } = await t.send("Target.attachToTarget", { targetId: t.target, flatten: true }));
    await t.cmd("Page.enable");
    await t.cmd("Runtime.enable");
    await t.cmd("Emulation.setDeviceMetricsOverride", { width, height, deviceScaleFactor: 1, mobile });
    return { target: t.target, session: t.session };
  };

  t.evaluate = async (expression) => {
    const r = await t.cmd("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
    if (r.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(r.exceptionDetails));
    return r.result.value;
  };
  // Until test() (awaited) holds, or a failure naming what after ms.
  t.until = async (what, test, ms = 20000) => {
    const end = Date.now() + ms;
    while (Date.now() < end) {
      if (await test()) return;
      await sleep(50);
    }
    throw new Error("timed out waiting for " + what);
  };
  t.untilQuestion = (what = "the question") =>
    t.until(what, () => t.evaluate("typeof KelvoPage === 'object' && KelvoPage.state === 'question'"));
  // A step the wait just before it proved (a wait that times out throws).
  t.reached = (what) => console.log("ok   " + what);
  t.check = (ok, what) => {
    console.log((ok ? "ok   " : "FAIL ") + what);
    if (!ok) t.failures++;
  };
  t.shot = async (file) => {
    const r = await t.cmd("Page.captureScreenshot", { format: "png" });
    fs.writeFileSync(path.join(shots, file + ".png"), Buffer.from(r.data, "base64"));
  };

  // A rectangle of the canvas in the game's own coordinates: n, the pixels
  // that pass test, an expression of r, g and b (0 to 255); mean, the mean
  // brightness (0 to 1); x, the mean x of the bright pixels.
  t.region = (x, y, w, h, test = "false") => t.evaluate(`(() => {
    const d = document.getElementById("canvas").getContext("2d").getImageData(${x}, ${y}, ${w}, ${h}).data;
    let n = 0, sum = 0, bright = 0, sx = 0;
    for (let k = 0; k < d.length; k += 4) {
      const r = d[k], g = d[k + 1], b = d[k + 2];
      sum += (r + g + b) / 765;
      if (r + g + b > 300) { bright++; sx += (k / 4) % ${w}; }
      if (${test}) n++;
    }
    return { n, mean: sum / (d.length / 4), x: ${x} + sx / Math.max(bright, 1) };
  })()`);

  // The middle and edges of the element selector names, in the page's pixels.
  t.box = (selector) => t.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)})
    .getBoundingClientRect(); return { x: r.x + r.width / 2, y: r.y + r.height / 2, w: r.width, h: r.height,
    left: r.left, top: r.top, right: r.right, bottom: r.bottom }; })()`);
  t.click = async (x, y, button = "left") => {
    const buttons = button === "left" ? 1 : 2;
    await t.cmd("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
    await t.cmd("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button, buttons, clickCount: 1 });
    await sleep(60);
    await t.cmd("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button, buttons: 0, clickCount: 1 });
  };

  // name: Space, Enter, Escape, an arrow (ArrowUp ...) or a capital letter.
  t.key = (name, type) => {
    if (!keys[name]) throw new Error("no key " + name);
    return t.cmd("Input.dispatchKeyEvent", Object.assign({ type }, keys[name]));
  };
  t.press = async (name, holdMs = 120) => {
    await t.key(name, "keyDown");
    await sleep(holdMs);
    await t.key(name, "keyUp");
  };
  return t;
}

module.exports = { driver, serve, listen, stop, removeFolder, sleep };
