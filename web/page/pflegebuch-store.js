// The care record's storage: the browser's own database (IndexedDB) behind a small wrapper.
// Each save is one transaction that either lands whole or not at all, and is reported only once
// the browser has written it to disk (durability "strict"), so "Gespeichert" survives the browser
// being killed the moment it shows. Machines and checks are kept as the exchange format's objects
// (the names of the backup file), checks with one field of our own, "_t" (their instant in
// milliseconds, for the index), which the backup leaves out.
//
// The schema has a version from the first release on: MIGRATIONS[n] takes a database from
// version n - 1 to n inside the browser's upgrade transaction, so a database of any earlier
// version opens with everything it held.
export const DB_NAME = "kolvaron-pflegebuch";
export const DB_VERSION = 2;

const MIGRATIONS = {
  // The first layout: machines and checks by their ids.
  1: (db) => {
    db.createObjectStore("maschinen", { keyPath: "id" });
    db.createObjectStore("pruefungen", { keyPath: "id" });
  },
  // The checks of a machine in time order without reading them all, and a place for the
  // record's own settings (last tester, last backup).
  2: (db, tx) => {
    const checks = tx.objectStore("pruefungen");
    checks.createIndex("maschine_zeit", ["Maschine", "_t"]);
    db.createObjectStore("meta", { keyPath: "key" });
    checks.openCursor().onsuccess = (event) => {
      const cursor = event.target.result;
      if (!cursor) return;
      cursor.update(withInstant(cursor.value));
      cursor.continue();
    };
  },
};

// The instant of an ISO 8601 time with offset, in milliseconds; 0 where it is no such time (the
// core's reader refuses those in a file; a stored check always has one).
export function instant(zeitpunkt) {
  const ms = Date.parse(zeitpunkt ?? "");
  return Number.isFinite(ms) ? ms : 0;
}

function withInstant(check) {
  return { ...check, _t: instant(check.Zeitpunkt) };
}

// A stored check as the exchange format writes it.
export function plainCheck(row) {
  const { _t, ...check } = row;
  return check;
}

// Why a save or the opening failed, as one of a few kinds the page words for the user.
export class StoreError extends Error {
  constructor(kind, cause) {
    super(`${kind}: ${cause?.name ?? ""} ${cause?.message ?? ""}`.trim());
    this.kind = kind; // "voll", "fehlt", "alt", "anderswo", "fehler"
    this.cause = cause;
  }
}

function kindOf(error) {
  if (error instanceof StoreError) return error;
  const name = error?.name ?? "";
  if (name === "QuotaExceededError") return new StoreError("voll", error);
  if (name === "SecurityError" || name === "InvalidAccessError") return new StoreError("fehlt", error);
  return new StoreError("fehler", error);
}

const request = (r) =>
  new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });

export async function openStore() {
  if (typeof indexedDB === "undefined" || indexedDB === null) throw new StoreError("fehlt");
  let db;
  try {
    db = await new Promise((resolve, reject) => {
      const r = indexedDB.open(DB_NAME, DB_VERSION);
      r.onupgradeneeded = (event) => {
        const tx = r.transaction;
        for (let v = event.oldVersion + 1; v <= DB_VERSION; v++) MIGRATIONS[v](r.result, tx);
      };
      r.onsuccess = () => resolve(r.result);
      r.onerror = () => reject(r.error);
      // Another tab holds an older version open and does not let go.
      r.onblocked = () => reject(new StoreError("alt"));
    });
  } catch (error) {
    // An open refused outright (storage switched off for the site) comes as an UnknownError or
    // InvalidStateError: all of them mean the page may not keep anything here.
    throw error instanceof StoreError ? error : new StoreError("fehlt", error);
  }
  return new Store(db);
}

export class Store {
  constructor(db) {
    this.db = db;
    this.stale = false;
    this.listeners = new Set();
    // A newer version of the page wants to upgrade the database: let it, and refuse our saves
    // from now on, since this page's code knows the old layout only.
    db.onversionchange = () => {
      db.close();
      this.stale = true;
      for (const listener of this.listeners) listener({ stale: true });
    };
    // Other tabs of the page say what they saved; this one then reads it afresh.
    this.channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(DB_NAME) : null;
    if (this.channel)
      this.channel.onmessage = (event) => {
        for (const listener of this.listeners) listener(event.data);
      };
  }

  onChange(listener) {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  // One transaction over the named stores: work(stores, tx) queues its requests; resolves with
  // work's result once the transaction is durably committed, rejects (nothing written) if any
  // request or the commit fails.
  async transaction(names, mode, work) {
    if (this.stale) throw new StoreError("alt");
    let tx;
    try {
      tx = this.db.transaction(names, mode, { durability: "strict" });
    } catch (error) {
      throw kindOf(error);
    }
    const stores = Object.fromEntries(names.map((n) => [n, tx.objectStore(n)]));
    let result;
    let failure = null;
    const done = new Promise((resolve, reject) => {
      tx.oncomplete = () => resolve();
      tx.onerror = () => reject(failure ?? tx.error);
      tx.onabort = () => reject(failure ?? tx.error ?? new StoreError("fehler"));
    });
    try {
      result = await work(stores, tx);
    } catch (error) {
      failure = error;
      try {
        tx.abort();
      } catch {
        // Already finished or aborted by the failure itself.
      }
    }
    try {
      await done;
    } catch (error) {
      throw kindOf(failure ?? error);
    }
    if (failure) throw kindOf(failure);
    return result;
  }

  announce(message) {
    this.channel?.postMessage(message);
  }

  async machines() {
    return this.transaction(["maschinen"], "readonly", (s) => request(s.maschinen.getAll()));
  }

  async machine(id) {
    return this.transaction(["maschinen"], "readonly", (s) => request(s.maschinen.get(id)));
  }

  // A machine's checks, newest first.
  async checksOf(id) {
    const rows = await this.transaction(["pruefungen"], "readonly", (s) =>
      request(
        s.pruefungen
          .index("maschine_zeit")
          .getAll(IDBKeyRange.bound([id, -Infinity], [id, Infinity])),
      ),
    );
    return rows.reverse();
  }

  // For each machine, its checks from the newest back for as long as a walker says: the checks
  // the findings of a day can depend on, so that the overview need not read every check.
  // walker() makes one walker per machine; it is told each row and says when it has enough.
  async recentChecks(ids, walker) {
    return this.transaction(["pruefungen"], "readonly", (s) => {
      const index = s.pruefungen.index("maschine_zeit");
      return Promise.all(
        ids.map(
          (id) =>
            new Promise((resolve, reject) => {
              const rows = [];
              const enough = walker();
              const r = index.openCursor(IDBKeyRange.bound([id, -Infinity], [id, Infinity]), "prev");
              r.onerror = () => reject(r.error);
              r.onsuccess = () => {
                const cursor = r.result;
                if (!cursor) return resolve(rows);
                rows.push(cursor.value);
                if (enough(cursor.value)) return resolve(rows);
                cursor.continue();
              };
            }),
        ),
      );
    });
  }

  async allChecks() {
    return this.transaction(["pruefungen"], "readonly", (s) => request(s.pruefungen.getAll()));
  }

  // A new or changed machine. basis is the "geaendert" the form started from (null for a new
  // one): if another tab changed the machine since, nothing is written.
  async saveMachine(machine, basis) {
    await this.transaction(["maschinen"], "readwrite", async (s) => {
      const stored = await request(s.maschinen.get(machine.id));
      if (basis === null ? stored !== undefined : stored?.geaendert !== basis)
        throw new StoreError("anderswo");
      await request(s.maschinen.put(machine));
    });
    this.announce({ maschine: machine.id });
  }

  // A new check, and with it the record's settings the form remembers (the last tester).
  async saveCheck(check, meta = {}) {
    await this.transaction(["pruefungen", "meta"], "readwrite", async (s) => {
      if ((await request(s.pruefungen.count(check.id))) !== 0) throw new StoreError("anderswo");
      s.pruefungen.add(withInstant(check));
      for (const [key, value] of Object.entries(meta)) s.meta.put({ key, value });
    });
    this.announce({ maschine: check.Maschine, pruefung: check.id });
  }

  async deleteCheck(id) {
    const row = await this.transaction(["pruefungen"], "readwrite", async (s) => {
      const stored = await request(s.pruefungen.get(id));
      if (stored) s.pruefungen.delete(id);
      return stored;
    });
    if (row) this.announce({ maschine: row.Maschine, pruefung: id });
    return row;
  }

  async restoreCheck(row) {
    await this.transaction(["pruefungen"], "readwrite", (s) => {
      s.pruefungen.put(row);
    });
    this.announce({ maschine: row.Maschine, pruefung: row.id });
  }

  // Every machine and check, read in one transaction so that they fit together.
  async everything() {
    return this.transaction(["maschinen", "pruefungen"], "readonly", async (s) => {
      const [machines, checks] = await Promise.all([request(s.maschinen.getAll()), request(s.pruefungen.getAll())]);
      return { machines, checks: checks.map(plainCheck) };
    });
  }

  // The record merged with what merge(machines, checks) makes of it, read and written in one
  // transaction: a save of another tab comes before or after, never lost in between. merge
  // runs synchronously and returns {machines, checks} to put (new ones and the versions that
  // replace the stored), or null to write nothing; resolves with what merge returned.
  async mergeWith(merge) {
    const answer = await this.transaction(["maschinen", "pruefungen"], "readwrite", async (s) => {
      const [machines, checks] = await Promise.all([request(s.maschinen.getAll()), request(s.pruefungen.getAll())]);
      const merged = merge(machines, checks.map(plainCheck));
      if (!merged?.machines) return merged;
      for (const m of merged.machines) s.maschinen.put(m);
      for (const c of merged.checks) s.pruefungen.put(withInstant(c));
      return merged;
    });
    if (answer?.machines?.length || answer?.checks?.length) this.announce({ alles: true });
    return answer;
  }

  async meta(key) {
    const row = await this.transaction(["meta"], "readonly", (s) => request(s.meta.get(key)));
    return row?.value;
  }

  async setMeta(key, value) {
    await this.transaction(["meta"], "readwrite", (s) => {
      s.meta.put({ key, value });
    });
  }
}
