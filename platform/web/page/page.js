// The page around the game: the question and the OK message as dialogs of
// the page, the overlay while the mouse is let go, the page after the game
// has ended, and the browser's storage that keeps the score table.
"use strict";

var KelvoPage = (function () {
  const $ = (id) => document.getElementById(id);
  const page = { state: "loading", shownAt: {}, ended: null, storeError: null };
  let syncing = false, syncAgain = false;

  function note(text) { $("status").textContent = text; }

  function dialog(title, text, buttons, cancel) {
    $("dialog-title").textContent = title;
    $("dialog-text").textContent = text;
    const row = $("dialog-buttons");
    row.replaceChildren();
    const close = (value, done) => {
      $("dialog").hidden = true;
      document.removeEventListener("keydown", onKey, true);
      $("canvas").focus();
      done(value);
    };
    function onKey(e) {
      if (e.key === "Escape") { e.preventDefault(); e.stopPropagation(); close(cancel.value, cancel.done); }
    }
    for (const b of buttons) {
      const button = document.createElement("button");
      button.type = "button";
      button.textContent = b.label;
      button.addEventListener("click", () => close(b.value, b.done));
      row.appendChild(button);
    }
    $("dialog").hidden = false;
    document.addEventListener("keydown", onKey, true);
    row.firstChild.focus();
  }

  page.module = function () {
    const canvas = $("canvas");
    // A right click starts the game; it must not open the browser's menu.
    canvas.addEventListener("contextmenu", (e) => e.preventDefault());
    return {
      canvas: canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // The browser's storage, read before the game starts.
      preRun: [function () {
        const M = Module;
        M.FS.mkdir("/persist");
        M.FS.mount(M.IDBFS, {}, "/persist");
        M.addRunDependency("kelvo-store");
        M.FS.syncfs(true, (err) => {
          if (err) page.storeError = String(err);
          M.removeRunDependency("kelvo-store");
        });
      }],
      onRuntimeInitialized: () => {
        note(page.storeError ? "This browser does not keep the scores: " + page.storeError : "");
      },
      onAbort: (what) => page.ended ? null : page.showEnded(1, "The game stopped: " + what),
    };
  };

  page.ask = function (title, text, answer) {
    page.state = "question";
    page.shownAt.question = performance.now();
    const done = (value) => {
      page.state = "playing";
      answer(value);
    };
    dialog(title, text, [
      { label: "Yes", value: 0, done: done },
      { label: "No", value: 1, done: done },
      { label: "Cancel", value: 2, done: done },
    ], { value: 2, done: done });
  };

  page.showOk = function (title, text) {
    dialog(title, text, [{ label: "OK", value: 0, done: () => {} }], { value: 0, done: () => {} });
  };

  page.setPaused = function (on) { $("paused").hidden = !on || page.state === "ended"; };

  // Writes the program folder's copy of the table to the browser's storage,
  // one write at a time.
  page.store = function () {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    Module.FS.syncfs(false, (err) => {
      syncing = false;
      if (err) note("The scores could not be stored in this browser: " + err);
      if (syncAgain) { syncAgain = false; page.store(); }
    });
  };

  page.showEnded = function (status, message) {
    page.state = "ended";
    page.ended = { status: status, message: message };
    if (document.pointerLockElement) document.exitPointerLock();
    $("paused").hidden = true;
    const table = status !== 0 && /hscores\.dat/.test(message);
    $("ended-text").textContent = status === 0 ? "The game has ended."
      : table ? "The score table this browser keeps for the game cannot be read:"
      : "The game stopped because of a failure:";
    $("ended-failure").textContent = status === 0 ? (message || "") : message;
    // A damaged stored table would stop every new start; the player may
    // let it go (the page then starts from the default table).
    $("forget-scores").hidden = !table;
    $("ended").hidden = false;
    $("again").focus();
  };

  $("again").addEventListener("click", () => location.reload());
  $("forget-scores").addEventListener("click", () => {
    try { Module.FS.unlink("/persist/hscores.dat"); } catch (e) { /* already gone */ }
    Module.FS.syncfs(false, () => location.reload());
  });
  return page;
})();
