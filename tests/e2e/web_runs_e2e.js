// The runs of the scores in the browser build, in Debian's headless Chromium
// over the DevTools protocol: a game played on the page (fire held, the ship
// swept from side to side) until its shield is gone enters its score, and
// its run is kept beside the table and in the browser's storage, stored
// with the table; the page downloads the row's run, and the native program's
// --verify reaches the same score from that file; the page opens the file and
// watches it, with the viewer's label over the game; the next visit has the
// run again from the storage.
//
//   node web_runs_e2e.js BUILD_WEB_FOLDER SHOTS_FOLDER NATIVE_KELVO
// Exits 77 (skipped) when Chromium or the build is missing.
"use strict";

const child_process = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const cdp = require("./cdp");

const site = path.resolve(process.argv[2] || "build-web");
const shots = path.resolve(process.argv[3] || fs.mkdtempSync(path.join(os.tmpdir(), "kelvo-shots-")));
const native = process.argv[4] ? path.resolve(process.argv[4]) : "";
fs.mkdirSync(shots, { recursive: true });
const t = cdp.driver("web runs e2e", shots);
const { send, cmd, evaluate, until, untilQuestion, check, reached, shot, region, key, press, box, click } = t;
const { sleep } = cdp;
t.needs(site);
if (!native || !fs.existsSync(native)) t.skip("no native program to verify with");
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), "kelvo-downloads-"));

// A page of the origin that is not the game's, to set up its storage.
const server = cdp.serve(site, { pages: { "/blank": "<!doctype html><title>blank</title>" } });

const ORANGE = "r > 230 && g > 115 && g < 190 && b < 100";  // the name entry's title and score
const LABEL = "r > 230 && g > 165 && g < 230 && b < 90";     // the viewer's label
async function nameEntry() {
  return (await region(90, 50, 400, 40, ORANGE)).n > 300 && (await region(80, 150, 480, 45, ORANGE)).n > 500 &&
    (await region(0, 460, 640, 20)).mean < 0.05;
}
async function clickAt(selector) {
  const b = await box(selector);
  await click(b.x, b.y);
}
const fsRead = (file) => `(() => { try { return Module.FS.readFile(${JSON.stringify(file)}, { encoding: "utf8" }); }
  catch (e) { return ""; } })()`;
const fsList = (folder) => `(() => { try { return Module.FS.readdir(${JSON.stringify(folder)})
  .filter((n) => n.startsWith("run-")); } catch (e) { return []; } })()`;
// The page's storage: IndexedDB "kelvo", the table in "tables", the runs in
// "runs" (name and bytes).
const storedRuns = `new Promise((resolve, reject) => {
  const request = indexedDB.open("kelvo");
  request.onerror = () => reject(request.error);
  request.onsuccess = () => {
    const db = request.result, out = {};
    db.transaction("runs").objectStore("runs").openCursor().onsuccess = (e) => { const c = e.target.result;
      if (!c) { db.close(); resolve(out); return; } out[c.key] = Array.from(c.value); c.continue(); };
  };
})`;

async function main() {
  await cdp.listen(server);
  t.start("800,600");
  const oldTab = await t.openTab(800, 600, false);
  await send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  const origin = "http://127.0.0.1:" + server.address().port;

  // A table any game enters at the top, stored as the build before the runs
  // stored it (version 1 of the storage, the table alone), so that the page
  // starts with it; No goes straight into play.
  let table = "";
  for (let i = 1; i <= 10; ++i) table += (110 - 10 * i) + ',"LOW' + i + '"\r\n';
  await cmd("Page.navigate", { url: origin + "/blank" });
  await until("the origin's page", () => evaluate("location.pathname === '/blank' && document.readyState === 'complete'"));
  // That build's tab keeps the storage open, as an earlier build does: a page
  // loaded meanwhile plays without the storage rather than wait, and says
  // why; once the old tab lets go, the next load upgrades the storage.
  await evaluate(`new Promise((resolve, reject) => {
    const request = indexedDB.open("kelvo", 1);
    request.onupgradeneeded = () => request.result.createObjectStore("tables");
    request.onerror = () => reject(request.error);
    request.onsuccess = () => { const db = request.result, tx = db.transaction("tables", "readwrite");
      tx.objectStore("tables").put(${JSON.stringify(table)}, "hscores.dat");
      tx.oncomplete = () => { window.keptOpen = db; resolve(true); }; };
  })`);
  const pageTab = await t.openTab(800, 600, false);
  await cmd("Page.navigate", { url: origin + "/" });
  await untilQuestion();
  const held = await evaluate("KelvoPage.storeError");
  check(/^a tab of an earlier build/.test(held || "") && (await evaluate("document.getElementById('note').textContent")).includes(held),
    "a tab of an earlier build holding the storage: the page plays without it and says why, in its own words (" + held + ")");
  t.session = oldTab.session;
  await evaluate("window.keptOpen.close(), true");
  t.session = pageTab.session;
  await cmd("Page.reload");
  await untilQuestion();
  check((await evaluate(fsRead("/kelvo/hscores.dat"))) === table && (await evaluate("KelvoPage.storeError")) === null,
    "the page starts with the table the storage kept before it held runs");
  await clickAt("#dialog-buttons button:nth-child(2)");
  await until("play", async () => (await region(0, 460, 640, 20)).mean > 0.15, 10000);
  await evaluate("document.getElementById('canvas').focus(), true");

  // Fire three seconds of every four, the ship swept from side to side.
  // Level 1 alone takes from half a minute to nearly two, so a game lasts
  // one to four minutes; the bound leaves twice that for a busy machine.
  const t0 = Date.now();
  for (let step = 0; !(await nameEntry()); ++step) {
    if (Date.now() - t0 > 480000) throw new Error("the game did not end within eight minutes");
    await key("Space", step % 12 < 9 ? "keyDown" : "keyUp");
    const dir = step % 2 ? "ArrowRight" : "ArrowLeft";
    await key(dir, "keyDown");
    await sleep(330);
    await key(dir, "keyUp");
  }
  await key("Space", "keyUp");
  await shot("1-name-entry");
  await sleep(300);
  for (const c of "WEB") { await press(c, 80); await sleep(250); }
  await press("Enter");
  await until("the score in the table", async () => (await evaluate(fsRead("/kelvo/hscores.dat"))).includes('"WEB"'));
  const row = (await evaluate(fsRead("/kelvo/hscores.dat"))).split("\r\n")[0];
  const score = row.split(",")[0];
  check(row === score + ',"WEB"', "the game's score entered the table at the top (" + row + ", after " +
    Math.round((Date.now() - t0) / 1000) + " s of play)");
  const kept = await evaluate(fsList("/kelvo/replays"));
  check(kept.length === 1 && kept[0].startsWith("run-" + score + "-"), "its run is kept beside the table (" + kept + ")");
  await until("the run in the browser's storage", async () => Object.keys(await evaluate(storedRuns)).length > 0);
  const runsStored = await evaluate(storedRuns);
  const keptBytes = await evaluate(`Array.from(Module.FS.readFile("/kelvo/replays/${kept[0]}"))`);
  check(Object.keys(runsStored).join() === kept[0] && Buffer.compare(Buffer.from(runsStored[kept[0]]),
    Buffer.from(keptBytes)) === 0, "the run is in the browser's storage too, with the table (" +
    Object.keys(runsStored) + ")");

  // The page downloads the row's run; the native program checks the file.
  await evaluate("document.getElementById('runs-rank').value = '1', true");
  await clickAt("#runs-download");
  const file = path.join(downloads, kept[0]);
  await until("the download", () => fs.existsSync(file) && !fs.existsSync(file + ".crdownload"), 10000);
  const stored = await evaluate(`Array.from(Module.FS.readFile("/kelvo/replays/${kept[0]}"))`);
  check(Buffer.compare(fs.readFileSync(file), Buffer.from(stored)) === 0, "the download is the run the game kept");
  const verify = child_process.spawnSync(native, ["--verify", file], { encoding: "utf8" });
  check(verify.status === 0 && verify.stdout.includes(" score=" + score + " ") && verify.stdout.includes('name="WEB"'),
    "the native --verify reaches the same score: " + (verify.stdout + verify.stderr).trim());

  // The page opens the file and watches it: checked first, then shown with
  // its label over the game.
  const { root } = await cmd("DOM.getDocument", {});
  const { nodeId } = await cmd("DOM.querySelector", { nodeId: root.nodeId, selector: "#runs-file" });
  await cmd("DOM.setFileInputFiles", { nodeId, files: [file] });
  await until("the viewer's label", async () => (await region(0, 0, 360, 18, LABEL)).n > 150, 20000);
  await until("the run under the label", async () => (await region(0, 460, 640, 20)).mean > 0.15 &&
    (await region(0, 0, 360, 18, LABEL)).n > 150, 30000);
  await shot("2-replay-in-the-browser");
  reached("the opened run plays with the viewer's label over the game");
  for (let k = 0; k < 3; ++k) { await press("ArrowRight", 80); await sleep(150); }
  await until("the end of the run", async () => (await region(40, 340, 560, 50, "r < 40 && g < 40 && b > 40 && b < 90"))
    .n > 3000, 60000);
  await shot("3-replay-end-in-the-browser");
  reached("the run plays to its end, where the viewer says so");
  await press("Enter");
  await until("the game again", async () => (await region(0, 0, 360, 18, LABEL)).n < 20, 5000);
  check((await evaluate("KelvoPage.state")) === "playing", "Return leaves the viewer and the game goes on");

  // The next visit starts with the table and the run the storage kept.
  await cmd("Page.reload");
  await untilQuestion();
  const again = await evaluate(fsList("/kelvo/replays"));
  const againBytes = again.length === 1 ? await evaluate(`Array.from(Module.FS.readFile("/kelvo/replays/${again[0]}"))`) : [];
  check((await evaluate(fsRead("/kelvo/hscores.dat"))).split("\r\n")[0] === row && again.join() === kept[0] &&
    Buffer.compare(Buffer.from(againBytes), Buffer.from(keptBytes)) === 0,
    "the next visit has the table and the run again (" + again + ")");
}

async function close() {
  await t.close();
  server.close();
  await cdp.removeFolder(downloads);
}

main().then(async () => {
  await close();
  console.log(t.failures === 0 ? "web runs e2e passed (screenshots in " + shots + ")" : t.failures + " checks failed");
  process.exit(t.failures === 0 ? 0 : 1);
}, async (e) => {
  console.log("FAIL " + e.message);
  await close();
  process.exit(1);
});
