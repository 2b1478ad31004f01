// The browser build end to end in Debian's headless Chromium, driven over
// the DevTools protocol on a pipe: the page loads with its progress, the
// question appears as a dialog of the page, Yes leads to the start screen, a
// right click starts play, Space fires, Return and Escape pause, a hidden
// tab pauses and stops the sound, Escape on the pause menu ends the game and
// the page offers to start it again. On a phone (touch emulation, upright
// and sideways) a tap leaves the start screen, the pad moves the ship and
// the fire button shoots. Two tabs that save one after the other both keep
// their scores in the browser's storage; a damaged stored table stops the
// game with a message that names it; a second visit with no server starts
// the game from the service worker's files, and a new build replaces them;
// a failed load and a page opened from a file say why. Screens are checked
// on the canvas' pixels; a screenshot of each goes to SHOTS.
//
//   node web_e2e.js BUILD_WEB_FOLDER [SHOTS_FOLDER]
// Exits 77 (skipped) when Chromium or the build is missing.
"use strict";

const fs = require("fs");
const os = require("os");
const path = require("path");
const cdp = require("./cdp");

const site = path.resolve(process.argv[2] || "build-web");
const shots = process.argv[3] ? path.resolve(process.argv[3]) : fs.mkdtempSync(path.join(os.tmpdir(), "kelvo-shots-"));
fs.mkdirSync(shots, { recursive: true });
const t = cdp.driver("web e2e", shots);
const { send, cmd, openTab, evaluate, until, untilQuestion, check, reached, shot, region, key, press, box, click } = t;
const { sleep } = cdp;
t.needs(site);

// The game's server, and one without its data, on free ports.
const server = cdp.serve(site), broken = cdp.serve(site, { missing: "/index.data" });
const { listen, stop } = cdp;

async function use(tab) {
  ({ target: t.target, session: t.session } = tab);
  await send("Target.activateTarget", { targetId: t.target });
}

// The menu's title is yellow; the player's bullets have a colour of their own.
const YELLOW = "r > 204 && g > 204 && b < 77";
const BULLET = "r > 240 && g > 200 && g < 250 && b > 80 && b < 120";
const menuShown = async () => (await region(240, 51, 160, 50, YELLOW)).n > 100;

async function touch(type, x, y) {
  await cmd("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
}
async function tap(selector, holdMs = 80) {
  const b = await box(selector);
  await touch("touchStart", b.x, b.y);
  await sleep(holdMs);
  await touch("touchEnd");
}

async function load(url) {
  await cmd("Page.navigate", { url });
  await untilQuestion();
}

async function answerYes() {
  await evaluate("document.querySelector('#dialog-buttons button').click(), true");
  await until("the first frame", () => evaluate("!!Module.kelvoFirstFrameAt"));
}
const screen = () => evaluate("document.body.dataset.screen");
const hide = async (how) => {
  const { windowId } = await send("Browser.getWindowForTarget", { targetId: t.target });
  await send("Browser.setWindowBounds", { windowId, bounds: { windowState: how } });
};

// The page's storage, read and written as the page keeps it.
const storedTableSource = `() => new Promise((done) => { const r = indexedDB.open("kelvo");
  r.onsuccess = () => { const q = r.result.transaction("tables").objectStore("tables").get("hscores.dat");
    q.onsuccess = () => { done(q.result === undefined ? null : q.result); r.result.close(); }; }; })`;
const storedTable = () => evaluate(`(${storedTableSource})()`);
const storeTable = (text) => evaluate(`new Promise((done) => { const r = indexedDB.open("kelvo");
  r.onsuccess = () => { const tx = r.result.transaction("tables", "readwrite");
    tx.objectStore("tables").put(${JSON.stringify(text)}, "hscores.dat"); tx.oncomplete = () => { r.result.close(); done(true); }; }; })`);
const gameTable = () => evaluate(`Module.FS.readFile("/kelvo/hscores.dat", { encoding: "utf8" })`);

const shipped = fs.readFileSync(path.join(__dirname, "../../assets/hscores.dat"), "utf8");
// The table as the game's save writes it with one new row.
function withRow(table, score, name) {
  const rows = table.trim().split(/\r\n/).map((l) => ({ score: +l.split(",")[0], line: l }));
  let at = rows.findIndex((r) => score >= r.score);
  if (at < 0) return table;
  rows.splice(at, 0, { score, line: score + ',"' + name + '"' });
  return rows.slice(0, 10).map((r) => r.line + "\r\n").join("");
}

async function desktop(url) {
  const tab = await openTab(1280, 800, false);
  const t0 = Date.now();
  await load(url);
  const questionMs = await evaluate("KelvoPage.shownAt.question");
  check(await evaluate("!document.getElementById('dialog').hidden && " +
    "document.getElementById('dialog-title').textContent === 'Kelvo' && " +
    "document.getElementById('dialog-text').textContent.startsWith('Start with beginning screen?') && " +
    "[...document.querySelectorAll('#dialog-buttons button')].map(b => b.textContent).join() === 'Yes,No,Cancel'"),
  "the question is a dialog of the page with Yes, No and Cancel");
  const loading = await evaluate("[document.getElementById('status').textContent, document.getElementById('progress').value, document.getElementById('loading').hidden]");
  check(/^Loading the game: [\d.]+ MB of [\d.]+ MB$/.test(loading[0]) && loading[1] === 1 && loading[2],
    "the load showed its progress in bytes, to the end (" + loading[0] + ")");
  check(await evaluate(`fetch("manifest.webmanifest").then((r) => r.json()).then((m) => Promise.all(m.icons.map((i) =>
    fetch(i.src).then((r) => r.ok && r.headers.get("Content-Type") === "image/png")))).then((ok) => ok.length >= 2 && ok.every(Boolean))`),
  "the manifest names icons the page serves");
  await shot("0-question");

  const answeredAt = Date.now();
  await answerYes();
  await until("the start screen", async () => (await region(100, 200, 440, 25, "r > 128")).n > 200, 10000);
  const startScreenAt = Date.now();
  const firstFrameMs = await evaluate("Module.kelvoFirstFrameAt");
  await sleep(300);
  await shot("1-start-1280x800");
  const line = await region(100, 200, 440, 25), button = await region(220, 420, 200, 50), top = await region(50, 20, 540, 100);
  check(line.mean > 0.05, "start screen: the line Right Click to Begin the game (" + line.mean.toFixed(3) + ")");
  check(button.mean > 0.15, "start screen: the high-score button (" + button.mean.toFixed(3) + ")");
  check(top.mean < 0.01, "start screen: empty above the line (" + top.mean.toFixed(3) + ")");
  const canvasBox = await box("#canvas"), bar = await box("#bar");
  check(canvasBox.h > 700 && Math.abs(canvasBox.w / canvasBox.h - 4 / 3) < 0.01 && bar.top >= canvasBox.bottom - 1,
    "1280x800: the picture at 4:3 with the page's bar below it (" + Math.round(canvasBox.w) + "x" + Math.round(canvasBox.h) + ")");
  check(await evaluate("getComputedStyle(document.getElementById('fire')).display === 'none'"), "no touch controls before a touch");

  // The first click takes the mouse (pointer lock where the browser grants
  // it). Let go (the browser does it on Escape, or for another tab), the
  // game waits, showing so, until the picture is clicked again.
  const c = canvasBox;
  await click(c.x, c.y);
  await sleep(200);
  const lockedAtStart = await evaluate("document.pointerLockElement === document.getElementById('canvas')");
  if (lockedAtStart) {
    await evaluate("document.exitPointerLock(), true");
    await sleep(300);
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
  await until("play", () => evaluate("document.body.dataset.screen === 'play'"), 5000);
  await sleep(500);
  await shot("2-play");
  const statusBar = await region(0, 460, 640, 20), ship = await region(296, 428, 48, 30);
  check(statusBar.mean > 0.15, "play: the status bar (" + statusBar.mean.toFixed(3) + ")");
  check(await evaluate("document.pointerLockElement === null && document.getElementById('paused').hidden"),
    "play gives the mouse back without pausing");
  check(ship.mean > 0.1, "play: the ship (" + ship.mean.toFixed(3) + ")");
  const before = await region(0, 0, 640, 425, BULLET);
  const framesAt = await evaluate("Module.kelvoFrames");
  await sleep(2000);
  const framesPerSecond = ((await evaluate("Module.kelvoFrames")) - framesAt) / 2;

  await key("Space", "keyDown");
  await sleep(400);
  const firing = await region(0, 0, 640, 425, BULLET);
  await shot("3-firing");
  await key("Space", "keyUp");
  check(firing.n > before.n + 20, "Space fires: bullets on the canvas (" + before.n + " -> " + firing.n + ")");
  const audio = await evaluate("({ state: Module.kelvoAudio.context.state, buffers: Module.kelvoAudio.buffers.length, " +
    "channels: Module.kelvoAudio.buffers[0] && Module.kelvoAudio.buffers[0].numberOfChannels, " +
    "rate: Module.kelvoAudio.buffers[0] && Module.kelvoAudio.buffers[0].sampleRate })");
  check(audio.state === "running" && audio.buffers >= 1 && audio.channels === 2 && audio.rate === 22050,
    "the shot's sound is a 22050 Hz stereo buffer of a running Web Audio context (" + JSON.stringify(audio) + ")");

  // The sound's controls act on the game's sound and outlive the page.
  await evaluate("document.getElementById('mute').click(), true");
  const muted = await evaluate("[Module.kelvoAudio.output.gain.value, localStorage.getItem('kelvo.muted')]");
  await evaluate("document.getElementById('mute').click(), true");
  await evaluate("(() => { const v = document.getElementById('volume'); v.value = 40; v.dispatchEvent(new Event('input')); })()");
  const level = await evaluate("[Module.kelvoAudio.output.gain.value, localStorage.getItem('kelvo.volume')]");
  check(muted[0] === 0 && muted[1] === "1" && Math.abs(level[0] - 0.4) < 1e-6 && level[1] === "40",
    "mute and volume set the game's sound and are kept (" + JSON.stringify([muted, level]) + ")");

  // Return pauses, and so does Escape, which the browser owns; Up and Return
  // on the pause menu's "Return To Game" play on.
  // The menu takes Return 0.4 s after its last key.
  const resume = async () => {
    await press("ArrowUp", 50);  // held longer, it repeats
    await sleep(500);
    await press("Enter");
    await until("play again", () => evaluate("document.body.dataset.screen === 'play'"), 3000);
    await sleep(500);
  };
  await press("Enter");
  await sleep(500);
  check(await menuShown() && (await screen()) === "paused", "Return pauses");
  await shot("4-pause");
  await resume();
  await press("Escape");
  await sleep(500);
  check(await menuShown() && (await screen()) === "paused" && (await evaluate("KelvoPage.state")) === "playing",
    "Escape during play opens the pause menu and does not end the game");
  await resume();

  // A hidden tab pauses at once (no frame comes while it is hidden) and
  // stops the sound; back in front, the pause menu waits.
  await hide("minimized");
  await sleep(300);
  const hidden = await evaluate("[document.visibilityState, document.body.dataset.screen, Module.kelvoAudio.context.state]");
  await hide("normal");
  await sleep(500);
  check(hidden[0] === "hidden" && hidden[1] === "paused" && hidden[2] === "suspended" && await menuShown(),
    "a hidden tab pauses the game and stops its sound (" + hidden.join(", ") + ")");
  check((await evaluate("Module.kelvoAudio.context.state")) === "running", "the sound comes back with the tab");

  // Escape on the pause menu ends the game; the page offers to start again.
  for (let k = 0; k < 3 && (await evaluate("KelvoPage.state")) !== "ended"; ++k) {
    await press("Escape");
    await sleep(300);
  }
  await until("the end page", () => evaluate("KelvoPage.state === 'ended'"), 5000);
  await shot("5-ended");
  check(await evaluate("KelvoPage.ended.status === 0 && !document.getElementById('ended').hidden && " +
    "document.getElementById('again').textContent === 'Play again'"), "Escape on the pause menu ends the game with a page that can start it again");
  await evaluate("document.getElementById('again').click(), true");
  await untilQuestion("the question after Play again");

  console.log("timing: page load to the question " + Math.round(questionMs) + " ms (in the page), " +
    "to the first frame after Yes " + Math.round(firstFrameMs) + " ms (in the page); wall clock: load to question " +
    (answeredAt - t0) + " ms, Yes to the start screen " + (startScreenAt - answeredAt) + " ms");
  console.log("game frames a second in play: " + framesPerSecond);
  console.log("pointer lock " + (lockedAtStart ? "granted" : "not granted (the page plays on without it)"));
  return tab;
}

async function phone(url) {
  await openTab(375, 667, true);
  await cmd("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
  await load(url);
  await tap("#dialog-buttons button");
  await until("the first frame", () => evaluate("!!Module.kelvoFirstFrameAt"));
  await until("the start screen", () => evaluate("document.body.dataset.screen === 'start'"), 5000);
  // A tap on the picture (here on nothing) is a left click; the controls show.
  const c = await box("#canvas");
  await touch("touchStart", c.left + 10, c.top + 10);
  await touch("touchEnd");
  await sleep(300);
  await shot("6-phone-upright-start");
  check(await evaluate("document.body.classList.contains('touch') && getComputedStyle(document.getElementById('play-button')).display !== 'none'"),
    "a touch shows the touch controls");
  await tap("#play-button");
  await until("play after a tap", () => evaluate("document.body.dataset.screen === 'play'"), 5000);
  reached("a tap on Play leaves the start screen");
  await sleep(800);
  await shot("7-phone-upright-play");
  const layout = async () => evaluate(`(() => { const b = (id) => document.getElementById(id).getBoundingClientRect();
    const c = b("canvas"), shown = ["pad", "fire", "return"].map(b);
    const inside = (r) => r.left >= 0 && r.top >= 0 && r.right <= innerWidth + 0.5 && r.bottom <= innerHeight + 0.5;
    const apart = (r) => r.right <= c.left + 0.5 || r.left >= c.right - 0.5 || r.bottom <= c.top + 0.5 || r.top >= c.bottom - 0.5;
    return { canvas: [Math.round(c.width), Math.round(c.height)], ok: inside(c) && Math.abs(c.width / c.height - 4 / 3) < 0.02 &&
      shown.every((r) => r.width > 40 && inside(r) && apart(r)) }; })()`);
  const upright = await layout();
  check(upright.ok, "upright phone: the whole picture and the controls beside it, none over it (" + upright.canvas + ")");

  // The pad moves the ship: a finger dragged right from where it landed.
  const shipBefore = await region(0, 400, 640, 60), pad = await box("#pad");
  await touch("touchStart", pad.x, pad.y);
  await touch("touchMove", pad.x + 40, pad.y);
  await sleep(700);
  await touch("touchEnd");
  await sleep(100);
  const shipAfter = await region(0, 400, 640, 60);
  check(shipAfter.x > shipBefore.x + 40, "the pad moves the ship right (x " + Math.round(shipBefore.x) + " -> " + Math.round(shipAfter.x) + ")");
  const calm = await region(0, 0, 640, 400, BULLET);
  const fire = await box("#fire");
  await touch("touchStart", fire.x, fire.y);
  await sleep(400);
  const shooting = await region(0, 0, 640, 400, BULLET);
  await touch("touchEnd");
  check(shooting.n > calm.n + 20, "the fire button shoots (" + calm.n + " -> " + shooting.n + ")");

  await cmd("Emulation.setDeviceMetricsOverride", { width: 667, height: 375, deviceScaleFactor: 1, mobile: true,
    screenOrientation: { type: "landscapePrimary", angle: 90 } });
  await sleep(500);
  await shot("8-phone-sideways-play");
  const sideways = await layout();
  check(sideways.ok, "sideways phone: the whole picture and the controls beside it, none over it (" + sideways.canvas + ")");
  await tap("#return");
  await sleep(500);
  check(await menuShown() && (await screen()) === "paused", "the pause button pauses");
  await shot("9-phone-sideways-pause");
}

// As the game's save writes the table: a new file renamed over the old.
const saveAsTheGame = (text) => evaluate(`Module.FS.writeFile("/kelvo/hscores.dat.new", ${JSON.stringify(text)}),
  Module.FS.rename("/kelvo/hscores.dat.new", "/kelvo/hscores.dat"), true`);

// Two tabs save one after the other, each into the table it loaded (the
// second never hears of the first's save): both scores stay.
async function twoTabs(url) {
  const a = await openTab(800, 600, false);
  await load(url);
  await answerYes();
  const b = await openTab(800, 600, false);
  await cmd("Page.addScriptToEvaluateOnNewDocument", { source: "delete window.BroadcastChannel;" });
  await load(url);
  await answerYes();
  await use(a);
  await saveAsTheGame(withRow(shipped, 84525, "ALPHA"));
  await until("ALPHA stored", () => evaluate(`(${storedTableSource})().then((t) => t !== null && t.includes("ALPHA"))`), 5000);
  await use(b);
  await saveAsTheGame(withRow(shipped, 93630, "BRAVO"));
  const both = withRow(withRow(shipped, 84525, "ALPHA"), 93630, "BRAVO");
  await until("BRAVO stored", () => evaluate(`(${storedTableSource})().then((t) => t !== null && t.includes("BRAVO"))`), 5000);
  check((await storedTable()) === both, "two tabs' saves: the stored table keeps ALPHA and BRAVO");
  await until("the merged table in the second tab", () => evaluate(`Module.FS.readFile("/kelvo/hscores.dat", { encoding: "utf8" }) === ${JSON.stringify(both)}`), 5000);
  await use(a);
  await until("the merged table in the first tab", () => evaluate(`Module.FS.readFile("/kelvo/hscores.dat", { encoding: "utf8" }) === ${JSON.stringify(both)}`), 5000);
  await load(url);
  check((await gameTable()) === both, "the table with both scores is the next start's");

  // A damaged stored table: the game stops and the page names the file.
  await storeTable("not a score table\n");
  await load(url);
  await answerYes().catch(() => {});
  await until("the failure page", () => evaluate("KelvoPage.state === 'ended'"), 5000);
  await shot("10-damaged-table");
  const ended = await evaluate("KelvoPage.ended");
  check(ended.status === 1 && /hscores\.dat/.test(ended.message) &&
    (await evaluate("document.getElementById('ended-failure').textContent")) === ended.message &&
    await evaluate("!document.getElementById('forget-scores').hidden"),
  "a damaged stored table is a failure shown on the page, naming the file, with the offer to remove it (" + ended.message + ")");
  await evaluate("document.getElementById('forget-scores').click(), true");
  await untilQuestion("the question after the table was removed");
  await answerYes();
  check((await gameTable()) === shipped && (await storedTable()) === null, "removing it starts the game with the shipped table");
}
// The service worker keeps this build: with no server at all the game
// starts; a new build (a new worker) replaces the kept files.
async function offline(url, port) {
  await openTab(800, 600, false);
  await load(url);
  await until("the service worker", () => evaluate("navigator.serviceWorker.ready.then((r) => !!r.active)"), 10000);
  await load(url);
  check(await evaluate("!!navigator.serviceWorker.controller"), "the service worker serves the second visit");
  const kept = await evaluate("caches.keys()");
  server.version = "0123456789abcdef";
  await evaluate("navigator.serviceWorker.getRegistration().then((r) => r.update()).then(() => true)");
  await until("the new build's files", () => evaluate("caches.keys().then((k) => k.length === 1 && k[0] === 'kelvo-0123456789abcdef')"), 10000);
  check(kept.length === 1 && kept[0] !== "kelvo-0123456789abcdef", "a new build's worker replaces the kept files (" + kept + ")");
  await stop(server);
  await load(url);
  await answerYes();
  await until("the start screen offline", () => evaluate("document.body.dataset.screen === 'start'"), 5000);
  reached("with no server the second visit starts the game");
  await listen(server, port);
  const urls = await evaluate("caches.keys().then((k) => caches.open(k[0])).then((c) => c.keys()).then((r) => r.map((q) => q.url))");
  check(urls.length === 12 && urls.every((u) => u.startsWith(url)), "the worker keeps the page's own files alone (" + urls.length + ")");
}

async function loadFailures(brokenUrl) {
  await openTab(800, 600, false);
  await cmd("Page.navigate", { url: brokenUrl });
  await until("the load's failure", () => evaluate("typeof KelvoPage === 'object' && KelvoPage.state === 'failed'"), 10000);
  await shot("11-load-failed");
  check(await evaluate("!document.getElementById('failed').hidden && /index\\.data/.test(document.getElementById('failed-text').textContent) " +
    "&& document.getElementById('retry').textContent === 'Try again'"),
  "a failed load says what did not arrive and offers to try again (" + await evaluate("document.getElementById('failed-text').textContent") + ")");
  await cmd("Page.navigate", { url: "file://" + path.join(site, "index.html") });
  await until("the file:// note", () => evaluate("typeof KelvoPage === 'object' && KelvoPage.state === 'failed'"), 10000);
  check(/serve this folder over HTTP/.test(await evaluate("document.getElementById('failed-text').textContent")),
    "a page opened from a file says to serve the folder");
}

async function main() {
  await listen(server);
  await listen(broken);
  const port = server.address().port;
  const url = "http://127.0.0.1:" + port + "/";
  t.start("1280,800");
  await desktop(url);
  await phone(url);
  await twoTabs(url);
  await offline(url, port);
  await loadFailures("http://127.0.0.1:" + broken.address().port + "/");
  console.log("screenshots in " + shots);
}

main().then(async () => {
  await t.close();
  server.close();
  broken.close();
  console.log(t.failures === 0 ? "web e2e passed" : t.failures + " web e2e checks failed");
  process.exit(t.failures === 0 ? 0 : 1);
}, async (e) => {
  console.log("FAIL " + e.message);
  await t.close();
  server.close();
  broken.close();
  process.exit(1);
});
