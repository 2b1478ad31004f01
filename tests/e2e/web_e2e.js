// The browser build end to end in Debian's headless Chromium, driven over
// the DevTools protocol on a pipe: the page loads, the question appears as
// a dialog of the page, Yes leads to the start screen, a right click starts
// play, Space fires, Return pauses, Escape ends the game and the page offers
// to start it again. The score table survives a reload through the
// browser's storage, and a damaged stored table stops the game with a
// message on the page that names it. Screens are checked on the canvas'
// pixels; a screenshot of each goes to SHOTS.
//
//   node web_e2e.js BUILD_WEB_FOLDER [SHOTS_FOLDER]
// Exits 77 (skipped) when Chromium or the build is missing.
"use strict";

const child_process = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");

const SKIP = 77;
const site = path.resolve(process.argv[2] || "build-web");
const shots = process.argv[3] ? path.resolve(process.argv[3]) : fs.mkdtempSync(path.join(os.tmpdir(), "kelvo-shots-"));
fs.mkdirSync(shots, { recursive: true });

function skip(why) {
  console.log("web e2e skipped: " + why);
  process.exit(SKIP);
}

const chromium = ["/usr/bin/chromium", "/usr/bin/chromium-browser"].find((p) => fs.existsSync(p));
if (!chromium) skip("Chromium is not installed (Debian's chromium package)");
if (!fs.existsSync(path.join(site, "index.html"))) skip("no browser build in " + site + " (make web needs emscripten)");

// --- a static server on the loopback, on a free port ---
const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".css": "text/css" };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, "http://x").pathname);
  const file = path.join(site, name === "/" ? "index.html" : name);
  if (!file.startsWith(site) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
  fs.createReadStream(file).pipe(res);
});

// --- Chromium over the DevTools pipe: JSON messages ended by a NUL ---
class Browser {
  constructor() {
    this.profile = fs.mkdtempSync(path.join(os.tmpdir(), "kelvo-chromium-"));
    const flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
      "--disable-component-update", "--disable-sync", "--user-data-dir=" + this.profile,
      "--remote-debugging-pipe", "--window-size=800,600", "--mute-audio", "about:blank"];
    if (process.getuid && process.getuid() === 0) flags.unshift("--no-sandbox");
    this.proc = child_process.spawn(chromium, flags, { stdio: ["ignore", "ignore", "pipe", "pipe", "pipe"] });
    // What Chromium said, to tell why it ended before its time.
    this.said = "";
    this.proc.stderr.on("data", (chunk) => { this.said = (this.said + chunk).slice(-20000); });
    this.next = 1;
    this.waiting = new Map();
    this.events = [];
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
        if (waiter) {
          this.waiting.delete(message.id);
          message.error ? waiter.reject(new Error(JSON.stringify(message.error))) : waiter.resolve(message.result);
        } else if (message.method) {
          this.events.push(message);
        }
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
    const exited = new Promise((r) => this.proc.once("exit", r));
    this.proc.kill();
    await Promise.race([exited, sleep(5000)]);
    // Chromium's helper processes may still be writing the profile.
    for (let k = 0; k < 20; ++k) {
      try {
        fs.rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        await sleep(100);
      }
    }
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
let browser, session;
const cmd = (method, params) => browser.send(method, params, session);

async function evaluate(expression) {
  const r = await cmd("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (r.exceptionDetails) throw new Error(expression + ": " + JSON.stringify(r.exceptionDetails));
  return r.result.value;
}

async function until(what, expression, ms = 20000) {
  const end = Date.now() + ms;
  while (Date.now() < end) {
    if (await evaluate(expression)) return;
    await sleep(50);
  }
  throw new Error("timed out waiting for " + what);
}

let failures = 0;
function check(ok, what) {
  console.log((ok ? "ok   " : "FAIL ") + what);
  if (!ok) failures++;
}

async function shot(name) {
  const r = await cmd("Page.captureScreenshot", { format: "png" });
  fs.writeFileSync(path.join(shots, name + ".png"), Buffer.from(r.data, "base64"));
}

// Statistics of a rectangle of the canvas in the game's own coordinates:
// mean brightness (0..1), and counts of yellow (the menu's title) and of
// the player's bullet colour.
function region(x, y, w, h) {
  return evaluate(`(() => {
    const d = document.getElementById("canvas").getContext("2d").getImageData(${x}, ${y}, ${w}, ${h}).data;
    let sum = 0, yellow = 0, bullet = 0;
    for (let k = 0; k < d.length; k += 4) {
      const r = d[k], g = d[k + 1], b = d[k + 2];
      sum += (r + g + b) / 765;
      if (r > 204 && g > 204 && b < 77) yellow++;
      if (r > 240 && g > 200 && g < 250 && b > 80 && b < 120) bullet++;
    }
    return { mean: sum / (d.length / 4), yellow, bullet };
  })()`);
}

async function centre(selector) {
  return evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.x + r.width / 2, y: r.y + r.height / 2 }; })()`);
}

async function click(x, y, button = "left") {
  const buttons = button === "left" ? 1 : 2;
  await cmd("Input.dispatchMouseEvent", { type: "mouseMoved", x, y });
  await cmd("Input.dispatchMouseEvent", { type: "mousePressed", x, y, button, buttons, clickCount: 1 });
  await sleep(60);
  await cmd("Input.dispatchMouseEvent", { type: "mouseReleased", x, y, button, buttons: 0, clickCount: 1 });
}

const keys = {
  Space: { key: " ", code: "Space", windowsVirtualKeyCode: 32 },
  Enter: { key: "Enter", code: "Enter", windowsVirtualKeyCode: 13 },
  Escape: { key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 },
};
async function key(name, type) {
  await cmd("Input.dispatchKeyEvent", Object.assign({ type }, keys[name]));
}
async function press(name, holdMs = 120) {
  await key(name, "keyDown");
  await sleep(holdMs);
  await key(name, "keyUp");
}

async function load(url) {
  await cmd("Page.navigate", { url });
  await until("the question", "typeof KelvoPage === 'object' && KelvoPage.state === 'question'");
}

async function answerYes() {
  const yes = await centre("#dialog-buttons button");
  await click(yes.x, yes.y);
  await until("the first frame", "!!Module.kelvoFirstFrameAt");
}

async function main() {
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const url = "http://127.0.0.1:" + server.address().port + "/";
  browser = new Browser();
  const { targetId } = await browser.send("Target.createTarget", { url: "about:blank" });
  ({ sessionId: session } = await browser.send("Target.attachToTarget", { targetId, flatten: true }));
  await cmd("Page.enable");
  await cmd("Runtime.enable");
  await cmd("Emulation.setDeviceMetricsOverride", { width: 800, height: 600, deviceScaleFactor: 1, mobile: false });

  // The question, as the page's own dialog.
  const t0 = Date.now();
  await load(url);
  const questionMs = await evaluate("KelvoPage.shownAt.question");
  check(await evaluate("!document.getElementById('dialog').hidden && " +
    "document.getElementById('dialog-title').textContent === 'Kelvo' && " +
    "document.getElementById('dialog-text').textContent.startsWith('Start with beginning screen?') && " +
    "[...document.querySelectorAll('#dialog-buttons button')].map(b => b.textContent).join() === 'Yes,No,Cancel'"),
  "the question is a dialog of the page with Yes, No and Cancel");
  await shot("0-question");

  // Yes: the start screen.
  const answeredAt = Date.now();
  await answerYes();
  await until("the start screen", `(() => { const d = document.getElementById("canvas").getContext("2d")
    .getImageData(100, 200, 440, 25).data; let n = 0; for (let k = 0; k < d.length; k += 4) n += d[k] > 128;
    return n > 200; })()`, 10000);
  const startScreenAt = Date.now();
  const firstFrameMs = await evaluate("Module.kelvoFirstFrameAt");
  await sleep(300);
  await shot("1-start");
  const line = await region(100, 200, 440, 25), button = await region(220, 420, 200, 50), top = await region(50, 20, 540, 100);
  check(line.mean > 0.05, "start screen: the line Right Click to Begin the game (" + line.mean.toFixed(3) + ")");
  check(button.mean > 0.15, "start screen: the high-score button (" + button.mean.toFixed(3) + ")");
  check(top.mean < 0.01, "start screen: empty above the line (" + top.mean.toFixed(3) + ")");

  // The first click takes the mouse (pointer lock where the browser grants
  // it).
  const c = await centre("#canvas");
  await click(c.x, c.y);
  await sleep(200);
  // The mouse let go (the browser does it on Escape, or for another tab):
  // the game waits, showing so, until the picture is clicked again.
  const lockedAtStart = await evaluate("document.pointerLockElement === document.getElementById('canvas')");
  if (lockedAtStart) {
    await evaluate("document.exitPointerLock(), true");
    await sleep(300);
    await shot("1b-mouse-let-go");
    const frozenAt = await evaluate("Module.kelvoFrames");
    await sleep(400);
    check(await evaluate("!document.getElementById('paused').hidden") &&
      (await evaluate("Module.kelvoFrames")) === frozenAt, "the mouse let go pauses the game");
    await click(c.x, c.y);
    await sleep(400);
    check(await evaluate("document.getElementById('paused').hidden") &&
      (await evaluate("Module.kelvoFrames")) > frozenAt, "a click on the picture takes the mouse again and plays on");
  }

  // The right click starts play, and the page gives the lock back.
  await click(c.x, c.y, "right");
  await sleep(600);
  await shot("2-play");
  const bar = await region(0, 460, 640, 20), ship = await region(296, 428, 48, 30);
  check(bar.mean > 0.15, "play: the status bar (" + bar.mean.toFixed(3) + ")");
  check(await evaluate("document.pointerLockElement === null && document.getElementById('paused').hidden"),
    "play gives the mouse back without pausing");
  check(ship.mean > 0.1, "play: the ship (" + ship.mean.toFixed(3) + ")");
  const before = await region(0, 0, 640, 425);
  const framesAt = await evaluate("Module.kelvoFrames");
  await sleep(2000);
  const framesPerSecond = ((await evaluate("Module.kelvoFrames")) - framesAt) / 2;

  // Space fires.
  await key("Space", "keyDown");
  await sleep(400);
  const firing = await region(0, 0, 640, 425);
  await shot("3-firing");
  await key("Space", "keyUp");
  check(firing.bullet > before.bullet + 20, "Space fires: bullets on the canvas (" + before.bullet + " -> " + firing.bullet + ")");
  // The shots' sound went to Web Audio, which the first click started.
  const audio = await evaluate("({ state: Module.kelvoAudio.context.state, buffers: Module.kelvoAudio.buffers.length, " +
    "channels: Module.kelvoAudio.buffers[0] && Module.kelvoAudio.buffers[0].numberOfChannels, " +
    "rate: Module.kelvoAudio.buffers[0] && Module.kelvoAudio.buffers[0].sampleRate })");
  check(audio.state === "running" && audio.buffers >= 1 && audio.channels === 2 && audio.rate === 22050,
    "the shot's sound is a 22050 Hz stereo buffer of a running Web Audio context (" + JSON.stringify(audio) + ")");

  // Return pauses.
  await press("Enter");
  await sleep(500);
  await shot("4-pause");
  const title = await region(240, 51, 160, 50), frame = await region(50, 50, 540, 1);
  check(title.yellow > 100, "Return pauses: the yellow title Kelvo (" + title.yellow + ")");
  check(frame.mean > 0.3, "Return pauses: the menu frame (" + frame.mean.toFixed(3) + ")");

  // Escape ends the game; the page offers to start again. Where the
  // browser takes an Escape to let the mouse go, the click takes it again.
  for (let k = 0; k < 3 && (await evaluate("KelvoPage.state")) !== "ended"; ++k) {
    await press("Escape");
    await sleep(300);
    if (await evaluate("!document.getElementById('paused').hidden")) await click(c.x, c.y);
  }
  await until("the end page", "KelvoPage.state === 'ended'", 5000);
  await sleep(200);
  await shot("5-ended");
  check(await evaluate("KelvoPage.ended.status === 0 && !document.getElementById('ended').hidden && " +
    "document.getElementById('again').textContent === 'Play again'"), "Escape ends the game with a page that can start it again");

  // Again: a new start asks the question again.
  const again = await centre("#again");
  await click(again.x, again.y);
  await until("the question after Play again", "typeof KelvoPage === 'object' && KelvoPage.state === 'question'");
  check(true, "Play again starts the game anew");

  // The score table survives a reload: one the game saves (here written as
  // the game writes it) is in the browser's storage and is the table of the
  // next start.
  await answerYes();
  const table = '"KEEPER", 424242\n'.repeat(10);
  await evaluate(`Module.FS.writeFile("/kelvo/hscores.dat", ${JSON.stringify(table)})`);
  await until("the table in the browser's storage",
    `(() => { try { return Module.FS.readFile("/persist/hscores.dat", { encoding: "utf8" }) === ${JSON.stringify(table)}; }
      catch (e) { return false; } })()`, 5000);
  await sleep(500);  // the storage's own write
  await load(url);
  check(await evaluate(`Module.FS.readFile("/kelvo/hscores.dat", { encoding: "utf8" }) === ${JSON.stringify(table)}`),
    "the score table survives a reload");

  // A damaged stored table: the game stops and the page names the file.
  await evaluate(`new Promise((done) => { Module.FS.writeFile("/persist/hscores.dat", "not a score table\\n");
    Module.FS.syncfs(false, () => done(true)); })`);
  await load(url);
  await answerYes().catch(() => {});
  await until("the failure page", "KelvoPage.state === 'ended'", 5000);
  await shot("6-damaged-table");
  const ended = await evaluate("KelvoPage.ended");
  check(ended.status === 1 && /hscores\.dat/.test(ended.message) &&
    document_text_matches(await evaluate("document.getElementById('ended-failure').textContent"), ended.message),
  "a damaged stored table is a failure shown on the page, naming the file (" + ended.message + ")");
  check(await evaluate("!document.getElementById('forget-scores').hidden"), "the page offers to remove the damaged table");

  console.log("timing: page load to the question " + Math.round(questionMs) + " ms (in the page), " +
    "to the first frame after Yes " + Math.round(firstFrameMs) + " ms (in the page); wall clock: load to question " +
    (answeredAt - t0) + " ms, Yes to the start screen " + (startScreenAt - answeredAt) + " ms");
  console.log("game frames a second in play: " + framesPerSecond);
  console.log("pointer lock " + (lockedAtStart ? "granted" : "not granted (the page plays on without it)"));
  console.log("screenshots in " + shots);
}

function document_text_matches(shown, message) { return shown === message; }

main().then(async () => {
  await browser.close();
  server.close();
  console.log(failures === 0 ? "web e2e passed" : failures + " web e2e checks failed");
  process.exit(failures === 0 ? 0 : 1);
}, async (e) => {
  console.log("FAIL " + e.message);
  if (browser) await browser.close();
  server.close();
  process.exit(1);
});
