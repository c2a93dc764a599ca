// Before main: the folder under which the app keeps its data is an IDBFS mount, loaded from the
// page's IndexedDB (main waits for it). The runtime copies it back after writes.
Module.qvDurableRoot = "/home/web_user/.local/share";
Module.preRun = Module.preRun || [];
Module.preRun.push(function() {
  var root = Module.qvDurableRoot;
  FS.mkdirTree(root);
  FS.mount(IDBFS, {}, root);
  addRunDependency("qv-durable");
  FS.syncfs(true, function(err) {
    if (err) console.error("storage: cannot load " + root + " from IndexedDB: " + err);
    Module.qvDurableLoaded = !err;
    removeRunDependency("qv-durable");
  });
});
