;; The places Emacs' compile mode finds in a file of compiler messages, one "FILE:LINE" a line:
;;   emacs --batch -Q -l compilation_places.el OUTPUT PLACES
;; The file is read in compilation-mode with the stock compilation-error-regexp-alist, as after M-x compile.
(require 'compile)
(let ((output (nth 0 command-line-args-left))
      (places (nth 1 command-line-args-left))
      (found '()))
  (setq command-line-args-left nil)
  (with-current-buffer (find-file-noselect output)
    (compilation-mode)
    (compilation--ensure-parse (point-max))
    (goto-char (point-min))
    (while (not (eobp))
      (let ((message (get-text-property (point) 'compilation-message)))
        (when message
          (let ((loc (compilation--message->loc message)))
            (push (format "%s:%d" (caar (compilation--loc->file-struct loc)) (compilation--loc->line loc)) found))))
      (forward-line 1)))
  (with-temp-file places
    (dolist (place (reverse found)) (insert place "\n"))))
