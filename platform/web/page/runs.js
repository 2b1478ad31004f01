// The runs of the scores on the page: a small bar in the top corner to
// download the run of a row of the table (the file the desktop keeps and
// `kelvo --verify` checks) and to open a run file to watch it. The game
// itself shows a row's run on its high-score screen (a click on the row, or
// its rank's digit).
"use strict";

var KelvoRuns = (function () {
  const runs = { downloaded: null, said: "" };
  const bar = document.createElement("div");
  bar.id = "runs";
  // In a corner of the status bar, faint until the pointer is on it.
  bar.style.cssText = "position:absolute;bottom:0.3em;left:0.3em;display:flex;gap:0.4em;align-items:center;" +
    "font-size:12px;opacity:0.45;z-index:1";
  bar.addEventListener("mouseenter", () => { bar.style.opacity = "1"; });
  bar.addEventListener("mouseleave", () => { bar.style.opacity = "0.45"; });
  const rank = document.createElement("select");
  rank.id = "runs-rank";
  rank.title = "The rank of the row";
  for (let r = 1; r <= 10; ++r) rank.add(new Option("#" + r, String(r)));
  const download = document.createElement("button");
  download.id = "runs-download";
  download.type = "button";
  download.textContent = "Download run";
  const open = document.createElement("button");
  open.id = "runs-open";
  open.type = "button";
  open.textContent = "Watch a run file";
  const file = document.createElement("input");
  file.id = "runs-file";
  file.type = "file";
  file.accept = ".demo";
  file.hidden = true;
  const said = document.createElement("span");
  said.id = "runs-said";
  for (const b of [download, open]) b.style.padding = "0.15em 0.6em";
  bar.append(said, rank, download, open, file);

  function say(text) {
    runs.said = text;
    said.textContent = text;
  }
  // The keys are the game's again: Space would press the button.
  function backToGame() {
    document.activeElement && document.activeElement.blur();
    const canvas = document.getElementById("canvas");
    if (canvas) canvas.focus();
  }
  function ready() { return typeof Module === "object" && Module.calledRun && KelvoPage.state === "playing"; }

  download.addEventListener("click", () => {
    backToGame();
    if (!ready()) { say("The game has not started."); return; }
    const path = Module.ccall("kelvo_run_of_rank", "string", ["number"], [Number(rank.value)]);
    if (!path) { say("Row " + rank.value + " keeps no run."); return; }
    const bytes = Module.FS.readFile(path);
    const name = path.slice(path.lastIndexOf("/") + 1);
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
    runs.downloaded = name;
    say("");
  });

  open.addEventListener("click", () => {
    backToGame();
    if (!ready()) { say("The game has not started."); return; }
    file.click();
  });
  file.addEventListener("change", async () => {
    const chosen = file.files[0];
    file.value = "";
    if (!chosen) return;
    // Read by the game's own demo reader, which checks it whole first; the
    // page only gives it a fixed name of its own.
    const bytes = new Uint8Array(await chosen.arrayBuffer());
    try { Module.FS.mkdir("/opened"); } catch (e) { /* there already */ }
    Module.FS.writeFile("/opened/run.demo", bytes);
    const started = Module.ccall("kelvo_watch_file", "number", ["string"], ["/opened/run.demo"]);
    say(started ? "" : "A run is being watched already.");
    backToGame();
  });

  // Loaded after the stage it goes on.
  document.getElementById("stage").appendChild(bar);
  return runs;
})();
