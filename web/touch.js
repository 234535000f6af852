// Touch controls: big areas that fingers hold, for the game's page and for a
// phone used as a brush. Stands alone: include touch.css and this file.
//
//   const touch = SmudgeclashTouch.create(leftPane, rightPane, (held) => ...);
//   touch.show('steer');  // turn left and turn right side by side on the
//                         // left, forward filling the right
//   touch.show('menu', { labels: { select: 'Pause' }, hidden: ['back'],
//                        extra: [['players', 'Players']] });
//
// `held` is a Set of the names held now. Steer: 'left', 'right', 'forward';
// menu: 'up', 'down', 'left', 'right', 'select', 'back' and the extras'. Any
// number of fingers hold areas at once; a finger that slides onto another
// area of its pane lets go of the one it left. An area stays held at least
// minHoldMs (70), so that a game reading its input 30 times a second sees a
// quick tap; each press buzzes briefly where the browser can (buzz: false
// for none).
'use strict';

var SmudgeclashTouch = (() => {
  const MENU_LABELS = { up: '▲', down: '▼', left: '◀', right: '▶', select: 'Select', back: 'Back' };

  function area(name, label, title) {
    const element = document.createElement('div');
    element.className = 'sc-area sc-' + name;
    element.dataset.touch = name;
    element.textContent = label;
    if (title) element.title = title;
    return element;
  }

  function create(leftPane, rightPane, onchange, { minHoldMs = 70, buzz = true } = {}) {
    const fingers = new Map();  // pointer id -> the name it holds ('' for none)
    const panes = new Map();    // pointer id -> the pane it came down on
    const since = new Map();    // name -> when it was last pressed
    let reported = new Set();
    let timer = 0;
    for (const pane of [leftPane, rightPane]) pane.classList.add('sc-pane');

    // The area under (x, y) within `pane`, or null.
    const areaAt = (x, y, pane) => {
      const element = document.elementFromPoint(x, y);
      const hit = element && element.closest('[data-touch]');
      return hit && pane.contains(hit) ? hit : null;
    };

    // Tells what is held, once every let-go area has been held long enough.
    function report() {
      clearTimeout(timer);
      timer = 0;
      const now = performance.now();
      const touched = new Set([...fingers.values()].filter((name) => name));
      const held = new Set(touched);
      let wait = 0;
      for (const name of reported) {
        const left = (since.get(name) || 0) + minHoldMs - now;
        if (!held.has(name) && left > 0) {
          held.add(name);
          wait = Math.max(wait, left);
        }
      }
      for (const pane of [leftPane, rightPane])
        for (const element of pane.querySelectorAll('[data-touch]'))
          element.classList.toggle('sc-held', touched.has(element.dataset.touch));
      const changed = held.size !== reported.size || [...held].some((name) => !reported.has(name));
      reported = held;
      if (changed) onchange(new Set(held));
      if (wait > 0) timer = setTimeout(report, wait);
    }

    function hold(id, name) {
      if (fingers.get(id) === name) return;
      fingers.set(id, name);
      if (name && !reported.has(name)) {
        since.set(name, performance.now());
        if (buzz && navigator.vibrate) navigator.vibrate(8);
      }
      report();
    }

    function letGo(id) {
      panes.delete(id);
      if (!fingers.delete(id)) return;
      report();
    }

    for (const pane of [leftPane, rightPane]) {
      pane.addEventListener('pointerdown', (event) => {
        event.preventDefault();
        const hit = areaAt(event.clientX, event.clientY, pane);
        panes.set(event.pointerId, pane);
        hold(event.pointerId, hit ? hit.dataset.touch : '');
      });
      // No long-press menu or text selection on a held area.
      pane.addEventListener('contextmenu', (event) => event.preventDefault());
    }
    // A finger slides from area to area within its pane (the steering thumb
    // from turn left to turn right); off them, in a gap or beyond the pane,
    // it keeps what it held, so that a thumb that strays a little never
    // stops the brush.
    addEventListener('pointermove', (event) => {
      const pane = panes.get(event.pointerId);
      const hit = pane && areaAt(event.clientX, event.clientY, pane);
      if (hit) hold(event.pointerId, hit.dataset.touch);
    });
    for (const type of ['pointerup', 'pointercancel']) addEventListener(type, (event) => letGo(event.pointerId));
    // A page in the background hears no finger lifted.
    const releaseAll = () => {
      fingers.clear();
      panes.clear();
      since.clear();
      report();
    };
    addEventListener('blur', releaseAll);

    return {
      // Shows one set of areas; what was held is let go.
      show(kind, { labels = {}, hidden = [], extra = [] } = {}) {
        leftPane.textContent = '';
        rightPane.textContent = '';
        leftPane.dataset.kind = rightPane.dataset.kind = kind;
        releaseAll();
        if (kind === 'steer') {
          const pair = document.createElement('div');
          pair.className = 'sc-pair';
          pair.append(area('left', '↺', 'Turn left'), area('right', '↻', 'Turn right'));
          leftPane.append(pair);
          rightPane.append(area('forward', '▲', 'Forward'));
        } else if (kind === 'menu') {
          const label = (name) => labels[name] || MENU_LABELS[name];
          const cross = document.createElement('div');
          cross.className = 'sc-cross';
          for (const name of ['up', 'left', 'right', 'down'])
            if (!hidden.includes(name)) cross.append(area(name, label(name)));
          leftPane.append(cross);
          for (const name of ['select', 'back'])
            if (!hidden.includes(name)) rightPane.append(area(name, label(name)));
          if (extra.length) {
            const row = document.createElement('div');
            row.className = 'sc-extra';
            for (const [name, text] of extra) row.append(area(name, text));
            rightPane.append(row);
          }
        }
      },
      held: () => new Set(reported),
      releaseAll,
    };
  }

  return { create };
})();
