// The page around the game: the player's options from the page's address, a loading bar while
// the module and the content image arrive, the first tap's full screen and sound, the browser's
// back gesture as the back key, no scroll or zoom, and the report of a run sent back to the
// server the page came from.
//
// Address: ?script=NAME (a script of the content's scripts/ folder, or an absolute path in the
// content image) or ?text=COMMANDS (the script itself) play it on the virtual clock, as the
// desktop's headless player does, or with &live=1 on the real clock beside the page's touch and
// keys; &seed=N; &arg=OPTION, repeatable, passes any player option.
var Module = (function() {
  "use strict";
  var contentDir = "@QV_SOURCE_DIR@/content";
  var scriptPath = "/page-script.txt";
  var query = new URLSearchParams(location.search);
  var args = [];
  var script = query.get("script");
  var text = query.get("text");
  if (text !== null || script !== null) {
    if (query.get("live") !== "1") args.push("--headless");
    args.push("--script", text !== null      ? scriptPath
                          : script.charAt(0) === "/" ? script
                                                     : contentDir + "/scripts/" + script + ".txt");
  }
  if (query.get("seed") !== null) args.push("--seed", query.get("seed"));
  query.getAll("arg").forEach(function(a) { args.push(a); });

  var canvas = document.getElementById("canvas");
  var loading = document.getElementById("loading");
  var status = document.getElementById("status");
  var bar = document.getElementById("bar");
  var out = [];
  var err = [];

  // The run's end: its status and every line it printed go back to the page's server, for
  // whoever started the run; the page keeps them too.
  function sendReport(code) {
    var lines = ["status: " + code].concat(out, err.map(function(l) { return "stderr: " + l; }));
    window.qvRun = {status: code, lines: lines};
    fetch("control/report", {method: "POST", body: lines.join("\n") + "\n"})
        .catch(function(e) { console.log("page: the report did not reach the server: " + e); });
  }

  // Escape on the window, where the runtime's keyboard listens; its legacy key code is what the
  // runtime reads.
  function backKey(type) {
    var e = new KeyboardEvent(type, {key: "Escape", code: "Escape", bubbles: true});
    Object.defineProperty(e, "keyCode", {get: function() { return 27; }});
    Object.defineProperty(e, "which", {get: function() { return 27; }});
    window.dispatchEvent(e);
  }
  function pressBack() {
    backKey("keydown");
    // Released a few frames later, so that the game sees the press and the release apart.
    setTimeout(function() { backKey("keyup"); }, 100);
  }
  // The back gesture (or button) pops the page's own history entry: it becomes the back key,
  // and the entry is put back so that the next one does too and the page is never left.
  history.pushState({game: true}, "");
  window.addEventListener("popstate", function() {
    history.pushState({game: true}, "");
    pressBack();
  });

  // Browsers start sound only from a tap's handler: each tap resumes it until it runs. The first
  // one also asks for full screen (a refusal is said and the game goes on in the page).
  var askedFullScreen = false;
  function onTap() {
    var sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
    if (askedFullScreen) return;
    askedFullScreen = true;
    var root = document.documentElement;
    if (root.requestFullscreen && !document.fullscreenElement) {
      root.requestFullscreen({navigationUI: "hide"}).catch(function(e) {
        console.log("page: full screen refused: " + e.message);
      });
    }
  }
  // The ends of a touch (and a key) are what a browser counts as the user's own act.
  ["pointerup", "touchend", "keydown"].forEach(function(type) {
    window.addEventListener(type, onTap, true);
  });

  // No scroll, pull-to-refresh or zoom while playing.
  var stop = function(e) { e.preventDefault(); };
  ["touchmove", "gesturestart", "gesturechange", "dblclick"].forEach(function(type) {
    document.addEventListener(type, stop, {passive: false});
  });
  document.addEventListener("wheel", function(e) { if (e.ctrlKey) e.preventDefault(); },
                            {passive: false});

  function setStatus(line) {
    if (!line) {
      loading.hidden = true;
      return;
    }
    var m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(line);
    if (m) bar.style.width = (100 * Number(m[1]) / Math.max(1, Number(m[2]))).toFixed(1) + "%";
    status.textContent = m ? "Loading…" : line;
    loading.hidden = false;
  }

  // The time from the page's navigation to the module's first frame (the browser's frame loop
  // has run once), for measurements.
  function watchFirstFrame() {
    if (typeof Browser !== "undefined" && Browser.mainLoop.currentFrameNumber > 0) {
      window.qvFirstFrameMs = performance.now();
      return;
    }
    requestAnimationFrame(watchFirstFrame);
  // Each frame's main-thread time, the engine's step and all, as the browser's frame loop runs it.
  var frameMs = window.qvFrameMs = [];
  var frameStart = 0;
  }
  requestAnimationFrame(watchFirstFrame);
  // Each frame's main-thread time, the engine's step and all, as the browser's frame loop runs it.
  var frameMs = window.qvFrameMs = [];
  var frameStart = 0;

  return {
    canvas: canvas,
    arguments: args,
    preRun: [function() {
      if (text !== null) FS.writeFile(scriptPath, text);
    }],
    print: function(line) {
      out.push(line);
      console.log(line);
    },
    printErr: function(line) {
      err.push(line);
      console.error(line);
    },
    preMainLoop: function() { frameStart = performance.now(); },
    postMainLoop: function() {
      if (frameMs.length < 1000000) frameMs.push(performance.now() - frameStart);
    },
    setStatus: setStatus,
    onRuntimeInitialized: function() { setStatus(""); },
    onExit: sendReport,
    onAbort: function(what) {
      setStatus("The game stopped: " + what);
      sendReport("abort: " + what);
    }
  };
})();
