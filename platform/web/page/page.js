// The page around the game: the loading with its progress and, when it
// fails, why and a retry; the question and the OK message as dialogs of the
// page; the overlay while the mouse is let go; the page after the game has
// ended; full screen, sound and the touch controls; the score table in the
// browser's storage, shared by every tab; the service worker for offline
// play.
"use strict";

var KelvoPage = (function () {
  const $ = (id) => document.getElementById(id);
  const page = { state: "loading", shownAt: {}, ended: null, storeError: null, screen: "loading" };
  const prefs = { volume: "kelvo.volume", muted: "kelvo.muted" };
  let stored = null, db = null;

  function note(text) { $("note").textContent = text; }

  // --- loading ---

  function mb(bytes) { return (bytes / 1048576).toFixed(1) + " MB"; }
  function loadFailed(why) {
    if (page.state !== "loading") return;
    page.state = "failed";
    $("loading").hidden = true;
    $("failed-text").textContent = why;
    $("failed").hidden = false;
    $("retry").focus();
  }
  $("retry").addEventListener("click", () => location.reload());
  // The data package reports its failures as errors thrown in its own handlers.
  window.addEventListener("error", (e) => {
    const why = (e.message || "a network error").replace(/^Uncaught (Error: )?/, "");
    if (page.state === "loading") loadFailed("The game's files did not arrive: " + why);
  });
  // Newer Emscriptens fetch the data package with a promise whose failure
  // nothing catches: it arrives as an unhandled rejection instead.
  window.addEventListener("unhandledrejection", (e) => {
    const why = (e.reason && e.reason.message) || String(e.reason || "a network error");
    if (page.state === "loading") loadFailed("The game's files did not arrive: " + why);
  });

  // --- the score table in the browser's storage ---
  // One record, "hscores.dat", the table every tab shares. A save merges the
  // rows the game added into the record as it is then, in one transaction,
  // which the browser runs apart from every other tab's.

  // Beside it the runs of its rows, one record a run file (its name the
  // key, its bytes the value), changed in the same transaction as the table.
  const kTable = "hscores.dat";
  // Version 2 added the runs; a table stored by version 1 stays.
  function openStore() {
    return new Promise((resolve, reject) => {
      const request = indexedDB.open("kelvo", 2);
      let refused = false;
      request.onupgradeneeded = () => {
        const made = request.result.objectStoreNames;
        if (!made.contains("tables")) request.result.createObjectStore("tables");
        if (!made.contains("runs")) request.result.createObjectStore("runs");
      };
      // A tab of an earlier build that keeps the storage open holds the
      // upgrade back: the game plays without the storage rather than wait.
      request.onblocked = () => {
        refused = true;
        reject(new Error("a tab of an earlier build of the game holds the stored scores; close it and load this page again"));
      };
      request.onsuccess = () => {
        const opened = request.result;
        if (refused) { opened.close(); return; }
        // A later build's upgrade is never held back by this tab.
        opened.onversionchange = () => {
          opened.close();
          db = null;
          page.storeError = "a newer build of the game in another tab has taken over the stored scores";
        };
        resolve(opened);
      };
      request.onerror = () => reject(request.error);
    });
  }
  // The stored runs, until the game has taken those it lacks.
  let storedRuns = null;
  function readRuns() {
    return new Promise((resolve, reject) => {
      const runs = new Map();
      const request = db.transaction("runs").objectStore("runs").openCursor();
      request.onsuccess = () => {
        const cursor = request.result;
        if (!cursor) { resolve(runs); return; }
        if (typeof cursor.key === "string" && cursor.value instanceof Uint8Array) runs.set(cursor.key, cursor.value);
        cursor.continue();
      };
      request.onerror = () => reject(request.error);
    });
  }
  // The game takes the stored runs it lacks: it asks for the names, checks
  // each is a run's name, and has the page write those into its folder.
  page.storedRunNames = () => (storedRuns ? Array.from(storedRuns.keys()).join("\n") : "");
  page.writeStoredRun = function (name, path) {
    const bytes = storedRuns && storedRuns.get(name);
    if (!bytes) return false;
    Module.FS.writeFile(path, bytes);
    return true;
  };
  page.storedRunsTaken = () => { storedRuns = null; };
  function giveRuns(runs) {
    storedRuns = runs;
    try { Module.ccall("kelvo_runs_stored", null, [], []); } finally { storedRuns = null; }
  }
  // Within a save's transaction: the runs of the merged table's rows that
  // this tab holds go in, and those of no row of it go.
  function storeRuns(runs, merged) {
    const names = Module.ccall("kelvo_run_names", "string", ["string"], [merged]);
    const wanted = new Set(names ? names.split("\n") : []);
    const folder = wanted.size ? Module.ccall("kelvo_run_folder", "string", [], []) : "";
    runs.getAllKeys().onsuccess = (e) => {
      const have = new Set(e.target.result);
      for (const key of have) if (!wanted.has(key)) runs.delete(key);
      for (const name of wanted) {
        if (have.has(name)) continue;
        let bytes = null;
        try { bytes = Module.FS.readFile(folder + "/" + name); } catch (error) { continue; }
        runs.put(bytes, name);
      }
    };
  }
  function readStored() {
    return new Promise((resolve, reject) => {
      const request = db.transaction("tables").objectStore("tables").get(kTable);
      request.onsuccess = () => resolve(request.result === undefined ? null : request.result);
      request.onerror = () => reject(request.error);
    });
  }
  // Earlier builds kept the table as a file of Emscripten's IDBFS; it moves
  // over once, so that no stored score is lost.
  async function earlierTable() {
    if (!indexedDB.databases || !(await indexedDB.databases()).some((d) => d.name === "/persist")) return null;
    const old = await new Promise((resolve, reject) => {
      const request = indexedDB.open("/persist");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    if (!old.objectStoreNames.contains("FILE_DATA")) return null;
    const record = await new Promise((resolve) => {
      const request = old.transaction("FILE_DATA").objectStore("FILE_DATA").get("/persist/hscores.dat");
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => resolve(null);
    });
    old.close();
    return record && record.contents ? new TextDecoder().decode(record.contents) : null;
  }
  async function restore() {
    db = await openStore();
    stored = await readStored();
    storedRuns = await readRuns();
    if (stored === null && (stored = await earlierTable()) !== null) {
      await new Promise((resolve) => {
        const tx = db.transaction("tables", "readwrite");
        tx.objectStore("tables").put(stored, kTable);
        tx.oncomplete = tx.onerror = resolve;
      });
    }
  }
  // Another tab's save, told on the channel or found when this tab comes
  // back to the front, becomes this tab's table too.
  function refresh() {
    if (!db || page.state === "loading" || page.state === "failed") return;
    readStored().then((text) => { if (text !== null) Module.ccall("kelvo_table_stored", null, ["string"], [text]); }, () => {})
      .then(readRuns).then(giveRuns, () => {});
  }
  const channel = typeof BroadcastChannel === "function" ? new BroadcastChannel("kelvo-scores") : null;
  if (channel) channel.onmessage = refresh;
  document.addEventListener("visibilitychange", () => { if (!document.hidden) refresh(); });

  page.storedTable = () => stored;

  page.saveTable = function (before, after) {
    if (!db) { note("This browser does not keep the scores: " + page.storeError); return; }
    const tx = db.transaction(["tables", "runs"], "readwrite");
    const tables = tx.objectStore("tables");
    let merged = null;
    tables.get(kTable).onsuccess = (e) => {
      const now = e.target.result === undefined ? before : e.target.result;
      merged = Module.ccall("kelvo_merge_table", "string", ["string", "string", "string"], [now, before, after]);
      if (merged.startsWith("!")) {
        note("The scores could not be stored in this browser: " + merged.slice(1));
        merged = null;
        tx.abort();
        return;
      }
      tables.put(merged, kTable);
      storeRuns(tx.objectStore("runs"), merged);
    };
    tx.oncomplete = () => {
      if (merged === null) return;
      Module.ccall("kelvo_table_stored", null, ["string"], [merged]);
      if (channel) channel.postMessage("stored");
    };
    tx.onerror = () => { if (merged !== null) note("The scores could not be stored in this browser: " + tx.error); };
  };

  // --- dialogs ---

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
    if (location.protocol === "file:") {
      loadFailed("Browsers do not run the game from a file: serve this folder over HTTP (for example " +
        "python3 -m http.server in it) and open that address.");
    }
    return {
      canvas: canvas,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      // The data package's progress: "Downloading data... (loaded/total)".
      setStatus: (text) => {
        const m = /\((\d+)\/(\d+)\)/.exec(text || "");
        if (!m || page.state !== "loading") return;
        $("progress").value = +m[1] / +m[2];
        $("status").textContent = "Loading the game: " + mb(+m[1]) + " of " + mb(+m[2]);
      },
      // The stored table, read before the game starts.
      preRun: [function () {
        Module.addRunDependency("kelvo-store");
        // The reason alone: the player has no use for "Error:" or "UnknownError:" in front.
        restore().catch((e) => { db = null; page.storeError = (e && e.message) || String(e); })
          .finally(() => Module.removeRunDependency("kelvo-store"));
      }],
      onRuntimeInitialized: () => {
        $("loading").hidden = true;
        note(page.storeError ? "This browser does not keep the scores: " + page.storeError : "");
      },
      onAbort: (what) => page.state === "loading" ? loadFailed("The game could not start: " + what)
        : page.ended ? null : page.showEnded(1, "The game stopped: " + what),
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
    const tx = db.transaction(["tables", "runs"], "readwrite");
    tx.objectStore("tables").delete(kTable);
    tx.objectStore("runs").clear();
    tx.oncomplete = tx.onerror = () => location.reload();
  });

  // --- full screen: the page's button, Alt+Enter and F11 ---

  page.toggleFullscreen = function () {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else if (document.documentElement.requestFullscreen) document.documentElement.requestFullscreen().catch(() => {});
  };
  $("fullscreen").addEventListener("click", () => { page.toggleFullscreen(); $("canvas").focus(); });
  document.addEventListener("fullscreenchange", () => {
    $("fullscreen").textContent = document.fullscreenElement ? "Leave full screen" : "Full screen";
  });
  // Before the game's own key handlers, which then never see these keys.
  window.addEventListener("keydown", (e) => {
    if ((e.code === "Enter" || e.code === "NumpadEnter") && e.altKey || e.code === "F11") {
      e.preventDefault();
      e.stopImmediatePropagation();
      if (!e.repeat) page.toggleFullscreen();
    }
  }, true);

  // --- sound: volume and mute, kept in the browser's storage ---

  function pref(name, fallback) {
    try { const v = localStorage.getItem(name); return v === null ? fallback : v; } catch (e) { return fallback; }
  }
  function keep(name, value) { try { localStorage.setItem(name, value); } catch (e) { /* not kept */ } }
  const sound = { volume: Math.min(100, Math.max(0, +pref(prefs.volume, "80") || 0)), muted: pref(prefs.muted, "0") === "1" };
  page.soundLevel = () => sound.muted ? 0 : sound.volume / 100;
  function showSound() {
    $("volume").value = sound.volume;
    $("mute").textContent = sound.muted ? "Sound off" : "Sound on";
    $("mute").setAttribute("aria-pressed", sound.muted ? "true" : "false");
    const audio = typeof Module === "object" && Module.kelvoAudio;
    if (audio) audio.output.gain.value = page.soundLevel();
  }
  $("mute").addEventListener("click", () => { sound.muted = !sound.muted; keep(prefs.muted, sound.muted ? "1" : "0"); showSound(); });
  $("volume").addEventListener("input", () => { sound.volume = +$("volume").value; keep(prefs.volume, String(sound.volume)); showSound(); });
  showSound();

  // A hidden tab keeps no sound (the game pauses itself).
  document.addEventListener("visibilitychange", () => {
    const audio = typeof Module === "object" && Module.kelvoAudio;
    if (!audio) return;
    if (document.hidden) audio.context.suspend();
    else if (page.state === "playing") audio.context.resume();
  });

  // --- touch: shown once the page is touched ---

  page.setScreen = function (name) {
    page.screen = name;
    document.body.dataset.screen = name;
    $("return").textContent = name === "play" ? "Pause" : "OK";
    if (name !== "name") $("name-input").blur();
    releaseAll();
  };
  const held = new Map();  // a finger's pointer id -> the code it holds
  function hold(code, down) { Module.ccall("kelvo_hold_key", null, ["string", "number"], [code, down ? 1 : 0]); }
  function type(code) { Module.ccall("kelvo_type_key", null, ["string"], [code]); }
  function releaseAll() {
    for (const code of held.values()) hold(code, false);
    held.clear();
    for (const b of document.querySelectorAll("button.held")) b.classList.remove("held");
    padFinger = null;
    padTo(0, 0);
  }
  document.addEventListener("touchstart", () => document.body.classList.add("touch"), { capture: true, passive: true });

  // Buttons that are keys: held while the finger is on them, or typed.
  for (const button of document.querySelectorAll("button.key")) {
    button.addEventListener("pointerdown", (e) => {
      e.preventDefault();
      if (button.hasAttribute("data-typed")) {
        type(button.dataset.code);
        return;
      }
      button.setPointerCapture(e.pointerId);
      button.classList.add("held");
      held.set(e.pointerId, button.dataset.code);
      hold(button.dataset.code, true);
    });
    const up = (e) => {
      if (held.get(e.pointerId) !== button.dataset.code) return;
      held.delete(e.pointerId);
      button.classList.remove("held");
      hold(button.dataset.code, false);
    };
    button.addEventListener("pointerup", up);
    button.addEventListener("pointercancel", up);
  }

  // The pad: a finger that moves from where it came down holds the arrows
  // of that direction, as a stick does.
  const pad = $("pad"), kDead = 10;
  const arrows = { left: "ArrowLeft", right: "ArrowRight", up: "ArrowUp", down: "ArrowDown" };
  const padHeld = { left: false, right: false, up: false, down: false };
  let padFinger = null;
  function knob(dx, dy) {
    const r = Math.hypot(dx, dy), max = pad.clientWidth * 0.3 || 1, k = r > max ? max / r : 1;
    $("knob").style.transform = "translate(" + dx * k + "px, " + dy * k + "px)";
  }
  function padTo(dx, dy) {
    const want = { left: dx < -kDead, right: dx > kDead, up: dy < -kDead, down: dy > kDead };
    for (const d in want) {
      if (want[d] !== padHeld[d]) { padHeld[d] = want[d]; hold(arrows[d], want[d]); }
    }
    knob(dx, dy);
  }
  pad.addEventListener("pointerdown", (e) => {
    e.preventDefault();
    pad.setPointerCapture(e.pointerId);
    padFinger = { id: e.pointerId, x: e.clientX, y: e.clientY };
  });
  pad.addEventListener("pointermove", (e) => {
    if (padFinger && e.pointerId === padFinger.id) padTo(e.clientX - padFinger.x, e.clientY - padFinger.y);
  });
  const padUp = (e) => { if (padFinger && e.pointerId === padFinger.id) { padFinger = null; padTo(0, 0); } };
  pad.addEventListener("pointerup", padUp);
  pad.addEventListener("pointercancel", padUp);

  // A tap on the picture is the click the screen wants: on the start and
  // high-score screens a left click where it touched (a long press, or the
  // Play button, is the right click that begins), elsewhere Return, and on
  // the name entry it brings up the phone's keyboard.
  const canvas = $("canvas"), kLongMs = 500;
  let tapping = null;
  function pixel(e) {
    const r = canvas.getBoundingClientRect();
    return { x: Math.floor((e.clientX - r.left) * canvas.width / r.width), y: Math.floor((e.clientY - r.top) * canvas.height / r.height) };
  }
  function tap(p, right) { Module.ccall("kelvo_tap", null, ["number", "number", "number"], [p.x, p.y, right ? 1 : 0]); }
  canvas.addEventListener("pointerdown", (e) => {
    if (e.pointerType !== "touch") return;
    e.preventDefault();  // no mouse events made up from the touch
    document.body.classList.add("touch");
    const p = pixel(e);
    tapping = { id: e.pointerId, p: p, long: setTimeout(() => { tapping = null; if (page.screen === "start") tap(p, true); }, kLongMs) };
  });
  canvas.addEventListener("pointerup", (e) => {
    if (!tapping || tapping.id !== e.pointerId) return;
    clearTimeout(tapping.long);
    const p = tapping.p;
    tapping = null;
    if (page.screen === "start" || page.screen === "scores") tap(p, false);
    else if (page.screen === "name") $("name-input").focus();
    else if (page.screen === "over") type("Enter");
  });
  canvas.addEventListener("pointercancel", () => { if (tapping) clearTimeout(tapping.long); tapping = null; });
  $("play-button").addEventListener("click", () => tap({ x: 0, y: 0 }, true));
  $("type-name").addEventListener("click", () => $("name-input").focus());

  // The phone's keyboard types into a hidden field; each letter, blank,
  // Backspace and Enter is typed as its key. The field holds one blank, so
  // that Backspace has something to delete and is reported.
  const nameInput = $("name-input"), kKept = " ";
  function typeText(text) {
    for (const c of text.toUpperCase()) {
      if (c >= "A" && c <= "Z") type("Key" + c);
      else if (c === " ") type("Space");
    }
  }
  nameInput.value = kKept;
  nameInput.addEventListener("beforeinput", (e) => {
    if (e.inputType === "insertText" && e.data) { e.preventDefault(); typeText(e.data); }
    else if (e.inputType === "deleteContentBackward") { e.preventDefault(); type("Backspace"); }
    else if (e.inputType === "insertLineBreak") { e.preventDefault(); type("Enter"); }
  });
  // What a keyboard puts in without a cancellable event (its suggestions).
  nameInput.addEventListener("input", () => {
    const v = nameInput.value;
    typeText(v.startsWith(kKept) ? v.slice(kKept.length) : v);
    nameInput.value = kKept;
  });
  // The field's keys are typed through it; the game's key handlers, which
  // listen before it, must not also hold them.
  for (const kind of ["keydown", "keyup"]) {
    window.addEventListener(kind, (e) => {
      if (e.target !== nameInput) return;
      e.stopImmediatePropagation();
      if (kind === "keydown" && e.key === "Enter") { e.preventDefault(); type("Enter"); }
    }, true);
  }

  // --- offline: the service worker keeps this build's files ---
  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js", { updateViaCache: "none" }).catch(() => {});
  }
  return page;
})();
